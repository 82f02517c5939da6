// InfoPopup: closes its own window.
#include "ui/InfoPopup.h"

#include "platform/scene_object.h"

// Registers Close with the engine under its name; Close switches off the whole scene object this
// component sits on.
const engine::ClassInfo& InfoPopup::StaticClass() {
    static const auto info = engine::DescribeClass<InfoPopup, engine::Component>(
        "InfoPopup", [](auto& c) { c.Operation("Close", &InfoPopup::Close); });
    return info;
}

void InfoPopup::Close() { Object().SetActive(false); }
