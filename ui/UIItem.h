// UIItem: the common base of the garage's sliding panels (paint, rims,
// upgrades, settings, game mode, location, the back banner, the colour
// palettes). A panel slides in the plane of the screen between its home
// position, where it is out of the way, and its shown position, with an
// eased curve on scaled time. The concrete panel hears when a movement
// starts (to close its own sub-panels, for example), and the garage reads
// the two flags to refuse menu actions while a panel moves and to know
// which panel is open.
//
// Callers start the movements on a component of their own:
//   garage.StartRoutine(panel->Show());
// Buttons can name "Show", "Hide" and "ForceHide"; those run on the panel.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

class UIItem : public engine::Component {
    ENGINE_CLASS(UIItem)
public:
    // Seconds of scaled time between two steps of a show or hide, and of a
    // forced hide.
    static constexpr float kSlideStepSeconds = 0.017f;
    static constexpr float kForcedStepSeconds = 0.03f;
    static constexpr float kDefaultDuration = 0.3f;

    // Scene (x and y): local position of the shown panel; its z becomes the
    // panel's own z at Init, because movements change only x and y but end
    // only on all three coordinates.
    engine::Vec3 showPosition;
    // Local position at Init: the home (hidden) position.
    engine::Vec3 startPosition;
    // Not used by the movements.
    engine::Vec3 targetPosition;
    // A Show or Hide is moving the panel.
    bool animating = false;
    // The last finished movement was a show.
    bool isShowed = false;
    float showDuration = kDefaultDuration;  // seconds a Show takes
    float hideDuration = kDefaultDuration;  // seconds a Hide takes

    // Records the home position and the shown z, and sets both durations to
    // 0.3 s. Every panel calls it once at its creation, before any movement.
    void Init();
    // The same with the given durations.
    void Init(float showDur, float hideDur);

    // Slides to showPosition: one eased step every 0.017 s of scaled time,
    // the panel exactly there once the curve is complete (showDuration), the
    // routine ending on the step after. Ends at once, without calling
    // StartShowing, when a Show or Hide is already moving the panel.
    engine::Routine Show();
    // Slides home; dropped in the same way while a movement is under way.
    engine::Routine Hide();
    // Slides home whatever else is moving the panel; it neither tests nor
    // changes `animating`. A Show or Hide already running keeps running
    // beside it; the one that completes its curve last decides where the
    // panel rests, and both end.
    engine::Routine ForceHide();

    // Hooks for the concrete panels: a hide or forced hide begins, a show begins.
    virtual void StartHiding() {}
    virtual void StartShowing() {}

protected:
    UIItem() = default;

private:
    using Vec3Member = engine::Vec3 UIItem::*;
    // The movement shared by the three: eased steps of x and y towards the
    // goal field, `stepSeconds` of scaled time apart.
    engine::Routine Slide(Vec3Member goal, float UIItem::*duration, float stepSeconds);
    // One eased step of x and y towards `goal`, blending from where the panel
    // is now (not from where the movement began); true once the curve is
    // complete (w = 1), which puts the panel exactly on the goal.
    bool StepTowards(engine::Vec3 goal, float elapsed, float duration);
    bool StandsOn(engine::Vec3 goal) const;
};
