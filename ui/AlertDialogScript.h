// AlertDialogScript: the garage's modal message window (not enough coins,
// buy this car, buy these rims, buy this colour). It opens fully opaque with
// its appear animation every time its object is activated, and when it goes
// away the garage puts the saved paint and rims back on the car model, since
// the player may have been previewing a colour or a rims set under it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {
class Animation;
class TextMesh;
}  // namespace engine

class AlphaControl;

class AlertDialogScript : public engine::Component {
    ENGINE_CLASS(AlertDialogScript)
public:
    // Scene: the dialog's text lines; the garage writes the price into entry 0.
    std::vector<engine::Handle<engine::TextMesh>> alertText;

    // The garage operations run when a dialog goes away, called by name on
    // the garage controller (the garageScript of X): first the saved colour
    // of the selected part is put back and committed, then the saved rims.
    static constexpr const char* kRestoreColorsOperation = "SetOwnedColors";
    static constexpr const char* kRestoreRimsOperation = "SetOwnedRims";

    // Deactivates the dialog's object, which runs the restore step.
    void CloseWindow();
    // Fades the dialog out over `time` seconds and then deactivates it; the
    // fade runs on real time, the wait before deactivating on scaled time.
    engine::Routine Hide(float time);

    AlphaControl* Fader() const { return alphaControl; }

    // Adds the dialog's own fader and collects the window below it; takes
    // the object's animation component.
    void OnCreate() override;
    // Full opacity and the appear animation from its start.
    void OnEnable() override;
    // Asks the garage, if there is one, to restore the saved paint and rims.
    void OnDisable() override;

private:
    AlphaControl* alphaControl = nullptr;  // the dialog's own fader
    engine::Animation* anim = nullptr;  // the dialog's appear animation
};
