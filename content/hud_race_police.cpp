// The chase and race pieces of the run root; see hud_race_police.h. Sizes and
// places of the display are in screen pixels from the anchor they sit on.
#include "content/hud_race_police.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "content/low_poly.h"
#include "content/road_gates.h"
#include "content/sound_effects.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/BustedAnim.h"
#include "run/Checkpoint.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace names = race_police_names;

constexpr float kAnchorDepth = 10;

// Drawing order: the siren glows lie under the rest of the display, the
// busted text over it (and under the results screen).
constexpr int kSirenDepth = -5;
constexpr int kBustedDepth = 30;

constexpr Color kSirenRed = Color::FromBytes(255, 40, 40, 160);
constexpr Color kSirenBlue = Color::FromBytes(40, 110, 255, 160);
// Each siren is a soft glow standing on the screen's side, half of it off
// screen, narrow enough to leave the road and the distance readable.
constexpr Vec2 kSirenGlowPx{440, 1600};
constexpr float kSirenPortraitOutPx = 90;

constexpr float kBustedTextPx = 120;

constexpr Color kChequerA = Color::FromBytes(245, 245, 245);
constexpr Color kChequerB = Color::FromBytes(25, 25, 28);
Vec3 Px(float x, float y) { return {x / engine::kUIPixelsPerUnit, y / engine::kUIPixelsPerUnit, 0}; }

SceneObject* Node(SceneObject& parent, std::string_view name, Vec3 at = {}) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

// An anchor that scales its group with the screen like the rest of the display.
engine::ScreenAnchor* Anchor(SceneObject& camera2D, engine::AnchorSide side) {
    SceneObject* o = Node(camera2D, engine::AnchorObjectName(side), {0, 0, kAnchorDepth});
    auto* anchor = o->AddComponent<engine::ScreenAnchor>();
    anchor->side = side;
    anchor->scaleWithScreen = true;
    return anchor;
}

engine::Sprite* AddSprite(SceneObject& o, std::string_view sprite, Vec2 sizePx, Color color, int depth) {
    auto* s = o.AddComponent<engine::Sprite>();
    s->SetSprite(sprite);
    s->SetDimensions(sizePx);
    s->SetColor(color);
    s->SetDepth(depth);
    return s;
}

// ---- Display ----

AlphaControl* Siren(SceneObject& camera2D, engine::AnchorSide side, std::string_view name, Color color) {
    engine::ScreenAnchor* anchor = Anchor(camera2D, side);
    // An upright screen is narrow: the glow stands farther out there, so the
    // side lanes stay clear.
    anchor->hasPortraitPlacement = true;
    anchor->portraitSide = side;
    anchor->portraitOffsetPixels = {-kSirenPortraitOutPx, 0};
    SceneObject* siren = Node(anchor->Object(), name);
    AddSprite(*siren, "glow", kSirenGlowPx, color, kSirenDepth);
    auto* fader = siren->AddComponent<AlphaControl>();
    siren->SetActive(false);
    return fader;
}

void BuildSirens(SceneObject& camera2D, Game& game) {
    game.sirenLeft = Siren(camera2D, engine::AnchorSide::MiddleLeft, names::kSirenLeft, kSirenRed);
    game.sirenRight = Siren(camera2D, engine::AnchorSide::MiddleRight, names::kSirenRight, kSirenBlue);
}

void BuildBustedText(SceneObject& camera2D, Game& game) {
    SceneObject* busted = Node(Anchor(camera2D, engine::AnchorSide::Center)->Object(), names::kBustedText, Px(0, 60));
    auto* text = busted->AddComponent<engine::TextMesh>();
    text->SetFontSize(kBustedTextPx);
    text->SetBold(true);
    text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    text->SetEffect(engine::TextEffect::Outline, Color(1, 1, 1, 0.9f), 4);
    text->SetDepth(kBustedDepth);
    // An arcade stamp, the same in every language.
    text->SetText("BUSTED!");
    busted->AddComponent<BustedAnim>()->txtBusted = text;
    game.txtBusted = busted;
    busted->SetActive(false);
}

// ---- Sounds ----

constexpr int kSampleRate = 22050;
constexpr float kTwoPi = 6.28318531f;

// A mono clip of `seconds` whose sample at time t (seconds) is `sample(t)`;
// the samples are asked for in order, so a sampler may carry its phase.
std::shared_ptr<const engine::AudioClip> Synthesize(std::string name, float seconds,
                                                    const std::function<float(float)>& sample) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kSampleRate;
    clip->channels = 1;
    const int count = static_cast<int>(seconds * kSampleRate);
    clip->samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) clip->samples.push_back(sample(static_cast<float>(i) / kSampleRate));
    return clip;
}

// Soft start and end, so the clip does not click.
float Edges(float t, float length, float attack, float release) {
    return std::min({1.0f, t / attack, (length - t) / release});
}

}  // namespace

std::shared_ptr<const engine::AudioClip> SirenSound() {
    // One wail: up from 650 Hz to 1300 Hz and back down, with a few harmonics
    // for the horn's edge.
    constexpr float kLength = 1.2f;
    float phase = 0;
    return Synthesize("snd_siren", kLength, [phase](float t) mutable {
        const float sweep = 0.5f - 0.5f * std::cos(kTwoPi * t / kLength);
        const float frequency = 650 + 650 * sweep;
        phase += kTwoPi * frequency / kSampleRate;
        const float tone = std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.15f * std::sin(3 * phase);
        return 0.28f * Edges(t, kLength, 0.03f, 0.12f) * tone;
    });
}

std::shared_ptr<const engine::AudioClip> PullOverSound() {
    // Two quick yelps of a buzzing horn, each a fast rise from 500 to 1150 Hz.
    constexpr float kYelp = 0.24f;
    constexpr float kGap = 0.07f;
    constexpr float kLength = 2 * kYelp + kGap;
    float phase = 0;
    return Synthesize("snd_pull_over", kLength, [phase](float t) mutable {
        const bool second = t >= kYelp + kGap;
        const float local = second ? t - kYelp - kGap : t;
        if (!second && t >= kYelp) return 0.0f;
        const float s = local / kYelp;
        const float frequency = 500 + 650 * std::sqrt(s);
        phase += kTwoPi * frequency / kSampleRate;
        // Odd harmonics: a square-ish buzz.
        const float buzz = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
        return 0.3f * Edges(local, kYelp, 0.01f, 0.04f) * buzz;
    });
}

std::shared_ptr<const engine::AudioClip> BustedSound() {
    // A deep thud that drops in pitch under a low, falling buzz.
    constexpr float kLength = 0.8f;
    float thudPhase = 0;
    float buzzPhase = 0;
    return Synthesize("snd_busted", kLength, [thudPhase, buzzPhase](float t) mutable {
        thudPhase += kTwoPi * (50 + 90 * std::exp(-t * 12)) / kSampleRate;
        buzzPhase += kTwoPi * (220 - 110 * t / kLength) / kSampleRate;
        const float thud = std::sin(thudPhase) * std::exp(-t * 6);
        float saw = 0;
        for (int h = 1; h <= 6; ++h) saw += std::sin(h * buzzPhase) / static_cast<float>(h);
        const float buzz = 0.35f * saw * std::exp(-t * 3.5f);
        return 0.45f * Edges(t, kLength, 0.004f, 0.1f) * (thud + buzz);
    });
}

void BuildRacePoliceHud(SceneObject& root, SceneObject& camera2D, Game& game) {
    BuildSirens(camera2D, game);
    BuildBustedText(camera2D, game);

    // The gate across the road (road_gates.cpp).
    BuildCheckpointGate(root);

    game.sndSiren = sound::SirenWail();
    game.sndPullOver = sound::PullOverCall();
    game.sndBusted = sound::BustedSlam();
}
