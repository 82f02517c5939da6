// Class description of the loading view's text.
#include "app/LoadingText.h"

// Builds the class description once, on the first call. Its "text" field goes through a getter, so
// reading it gives the component's current text.
const engine::ClassInfo& LoadingText::StaticClass() {
    static const auto info = engine::DescribeClass<LoadingText, engine::Component>(
        "LoadingText", [](auto& c) {
            c.Field("text", std::function<engine::FieldValue(const LoadingText&)>(
                                [](const LoadingText& t) { return engine::FieldValue(t.Text()); }));
        });
    return info;
}
