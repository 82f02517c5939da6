// AlphaControl: makes a whole branch of the 2D interface (its object and
// every object below it) transparent by one factor, and animates that
// factor. Every fade of the game goes through one of these.
//
// The branch's sprites and text meshes are collected once (initLists), with
// the alpha each one was authored with. The factor scales those authored
// alphas and never replaces them, so a half-transparent text stays half as
// opaque as its neighbours at every factor.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace engine {
class Sprite;
class TextMesh;
}  // namespace engine

class AlphaControl : public engine::Component {
    ENGINE_CLASS(AlphaControl)
public:
    // Seconds of real time between two steps of a fade.
    static constexpr float kFadeStepSeconds = 0.03f;

    // Collects the branch: the object's own sprite (or else its text mesh),
    // then each descendant depth first in child order, inactive ones
    // included, a sprite winning over a text mesh on the same object; and
    // records every element's current alpha as its authored alpha. Owners
    // call it once, at their own creation, before anything else.
    void initLists();
    // Sets the factor: every element gets its authored alpha times
    // `alphaValue`. Not clamped; values outside 0..1 are passed through.
    void setAlpha(float alphaValue);
    // The factor last applied (1 until something is applied).
    float GetAlpha() const { return currentAlpha; }

    // Eased fade of the factor from `startA` to `targetA` over `duration`
    // seconds of real time, so that it runs at normal speed while the game
    // is slowed or paused. One step every 0.03 s with t = 0, 0.03, ... while
    // t is below the duration: the target itself is applied only when a step
    // lands on it, and a duration of 0 or less applies nothing. The caller
    // starts it on a component of its choice; several fades may run at once,
    // each step overwriting the factor.
    engine::Routine Fade(float startA, float targetA, float duration);

private:
    std::vector<engine::Handle<engine::Sprite>> baseSpriteList;  // the branch's sprites, collected once
    std::vector<engine::Handle<engine::TextMesh>> textMeshList;  // the branch's text meshes, collected once
    std::vector<float> baseSpriteDefaulAlpha;  // same index as baseSpriteList
    std::vector<float> textMeshDefaulAlpha;    // same index as textMeshList
    float currentAlpha = 1;  // the factor applied now, 0..1
    engine::Color tmpColor;  // scratch colour while applying the factor

    void Collect(engine::SceneObject& object);
};
