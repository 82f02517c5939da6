// AlphaControl: collecting the branch, applying the factor, the eased fade.
#include "ui/AlphaControl.h"

#include <span>
#include <string>

#include "app/X.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"

const engine::ClassInfo& AlphaControl::StaticClass() {
    static const auto info = engine::DescribeClass<AlphaControl, engine::Component>("AlphaControl", [](auto& c) {
        c.Operation("initLists", &AlphaControl::initLists);
        c.Operation("setAlpha", &AlphaControl::setAlpha);
        // Fade by name (console, buttons): the fade runs on this fader itself.
        c.Operation("Fade", [](AlphaControl& self, std::span<const std::string> args) {
            if (args.size() != 3) return false;
            float values[3];
            for (int i = 0; i < 3; ++i) {
                auto parsed = engine::detail::ParseArg<float>(args[i]);
                if (!parsed) return false;
                values[i] = *parsed;
            }
            self.StartRoutine(self.Fade(values[0], values[1], values[2]));
            return true;
        });
        c.Field("currentAlpha", &AlphaControl::currentAlpha);
    });
    return info;
}

void AlphaControl::Collect(engine::SceneObject& object) {
    if (auto* sprite = object.GetComponent<engine::Sprite>())
        baseSpriteList.emplace_back(sprite);
    else if (auto* text = object.GetComponent<engine::TextMesh>())
        textMeshList.emplace_back(text);
}

void AlphaControl::initLists() {
    baseSpriteList.clear();
    textMeshList.clear();
    // Depth first in child order: each child, then its own children, before
    // the next child. Inactive objects count too, so that a button shown
    // later fades with the rest.
    Collect(Object());
    std::vector<engine::SceneObject*> pending(Object().Children().rbegin(), Object().Children().rend());
    while (!pending.empty()) {
        engine::SceneObject* object = pending.back();
        pending.pop_back();
        Collect(*object);
        pending.insert(pending.end(), object->Children().rbegin(), object->Children().rend());
    }

    baseSpriteDefaulAlpha.clear();
    for (const auto& sprite : baseSpriteList) baseSpriteDefaulAlpha.push_back(sprite->GetColor().a);
    textMeshDefaulAlpha.clear();
    for (const auto& text : textMeshList) textMeshDefaulAlpha.push_back(text->GetColor().a);
}

void AlphaControl::setAlpha(float alphaValue) {
    currentAlpha = alphaValue;
    // An element destroyed since the collection (a branch that lost a
    // child) is skipped rather than touched.
    for (std::size_t i = 0; i < textMeshList.size(); ++i) {
        engine::TextMesh* text = textMeshList[i].Get();
        if (!text) continue;
        tmpColor = text->GetColor();
        tmpColor.a = textMeshDefaulAlpha[i] * alphaValue;
        text->SetColor(tmpColor);
    }
    for (std::size_t i = 0; i < baseSpriteList.size(); ++i) {
        engine::Sprite* sprite = baseSpriteList[i].Get();
        if (!sprite) continue;
        tmpColor = sprite->GetColor();
        tmpColor.a = baseSpriteDefaulAlpha[i] * alphaValue;
        sprite->SetColor(tmpColor);
    }
}

engine::Routine AlphaControl::Fade(float startA, float targetA, float duration) {
    // The fade may run on another component than this fader; if the fader
    // goes away first, the fade simply ends.
    const engine::Handle<AlphaControl> self(this);
    float t = 0;
    while (t < duration) {
        const float s = engine::Clamp01(t / duration);
        const float e = 3 * s * s - 2 * s * s * s;
        const float value = (1 - e) * startA + e * targetA;
        currentAlpha = value;
        setAlpha(value);
        t += kFadeStepSeconds;
        co_await X::WaitForUnscaledSeconds(kFadeStepSeconds);
        if (!self) co_return;
    }
}
