// The notice that progress is not being saved; see SaveNotice.h.
#include "ui/SaveNotice.h"

#include "app/X.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"

// Puts a message on the text mesh, switches its view on, and leaves a routine to switch the view
// off after a wait in unscaled time, which a stopped game clock does not hold up. Show is also
// registered by name and then takes exactly one argument, returning false for any other count.
const engine::ClassInfo& SaveNotice::StaticClass() {
    static const auto info = engine::DescribeClass<SaveNotice, engine::Component>("SaveNotice", [](auto& c) {
        c.Operation("Show", std::function<bool(SaveNotice&, std::span<const std::string>)>(
                                [](SaveNotice& self, std::span<const std::string> args) {
                                    if (args.size() != 1) return false;
                                    self.Show(args[0]);
                                    return true;
                                }));
        c.Field("shown", std::function<engine::FieldValue(const SaveNotice&)>(
                             [](const SaveNotice& self) { return engine::FieldValue{self.Shown()}; }));
        c.Field("showCount", &SaveNotice::showCount_);
    });
    return info;
}

void SaveNotice::Show(std::string_view message) {
    shown_ = message;
    ++showCount_;
    if (text) text->SetText(message);
    if (view) view->SetActive(true);
    // Ends the wait of an earlier message. Without this, a message shown 5 s after another would
    // vanish after 3 s instead of 8.
    StopAllRoutines();
    StartRoutine(HideLater());
}

engine::Routine SaveNotice::HideLater() {
    co_await X::WaitForUnscaledSeconds(kShowSeconds);
    if (view) view->SetActive(false);
}
