// The skid-mark and score-text templates of the run and its overtaking
// trigger volume.
#include "content/run_fx_templates.h"

#include <cstdint>
#include <string>

#include "content/low_poly.h"
#include "content/roadside_shapes.h"
#include "content/run_template.h"
#include "content/sound_effects.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/screen_scale.h"
#include "platform/ui/text_mesh.h"
#include "run/BreakingSkid.h"
#include "run/OvertakingCollider.h"
#include "run/RunEffects.h"
#include "run/ScoreFade.h"
#include "ui/AlphaControl.h"
#include "vehicles/PlayerCarLow.h"

namespace {

using engine::Color;

// Skid marks: rubber-dark, about a tyre wide, fading over a few seconds.
constexpr float kSkidSeconds = 2.5f;
constexpr float kSkidWidth = 0.24f;
constexpr float kSkidPointSpacing = 0.25f;
constexpr Color kSkidColor = Color(0.05f, 0.05f, 0.06f, 0.5f);

// Score texts: large, bold and warm, with a dark shadow so they read over
// the road, drawn over the rest of the display but under its windows. (An
// outline would be drawn as several overlapping copies, which stay dark
// while the text itself fades.)
constexpr float kScoreFontPx = 40;
constexpr Color kScoreColor = Color::FromBytes(255, 214, 64);
constexpr Color kScoreShadow = Color(0.2f, 0.07f, 0, 0.7f);
constexpr float kScoreShadowPx = 3;
constexpr int kScoreDepth = 10;

}  // namespace

engine::Template SkidMarkTemplate() {
    return {"Skid", [](engine::SceneObject& root) {
                auto* trail = root.AddComponent<engine::TrailRenderer>();
                trail->time = kSkidSeconds;
                trail->width = kSkidWidth;
                trail->minVertexDistance = kSkidPointSpacing;
                trail->color = kSkidColor;
                trail->flat = true;
                root.AddComponent<BreakingSkid>();
            }};
}

engine::Template ScoreFadeTemplate() {
    return {"ScoreFade", [](engine::SceneObject& root) {
                auto* text = root.AddComponent<engine::TextMesh>();
                text->SetFontSize(kScoreFontPx);
                text->SetBold(true);
                text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
                text->SetColor(kScoreColor);
                text->SetEffect(engine::TextEffect::Shadow, kScoreShadow, kScoreShadowPx);
                text->SetDepth(kScoreDepth);
                // As large on a 4K screen as on a small window, like the rest of the display.
                root.AddComponent<engine::ScreenScale>();
                root.AddComponent<AlphaControl>();
                root.AddComponent<ScoreFade>()->_txt = text;
                root.SetActive(false);
            }};
}

void AddRunEffectTemplates(RunTemplates& templates) {
    templates.skid = SkidMarkTemplate();
    templates.scoreFade = ScoreFadeTemplate();
}

engine::SceneObject* BuildOvertakeTrigger(engine::SceneObject& root) {
    engine::SceneObject* trigger = root.GetScene().CreateObject(PlayerCarLow::kOvertakeColliderName, &root);
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->center = run_fx::kOvertakeTriggerCenter;
    box->size = run_fx::kOvertakeTriggerSize;
    box->isTrigger = true;
    trigger->AddComponent<OvertakingCollider>();
    return trigger;
}

namespace {

// How a system of the run's effects looks: blend, life, size and colour
// over its life, and for sparks and debris their fall and streak.
enum class ParticleBlend : std::uint8_t { Glow, Soft, Chips };  // additive glow, soft smoke, solid chips

struct ParticleLook {
    const char* name;
    ParticleBlend blend;
    float lifetime, startSize, endSize;
    Color startColor, endColor;
    int maxParticles;
    float gravity = 0, stretch = 0;
};

// Soft round particles on the glow texture, placed and timed by RunEffects.
constexpr ParticleLook kWind = {"WindStreaks", ParticleBlend::Glow, 0.6f, 0.15f, 0.08f, Color(0.9f, 0.95f, 1, 0.6f),
                                Color(0.9f, 0.95f, 1, 0), 900};
// Sparks: white-hot streaks cooling to orange as they fall.
constexpr ParticleLook kSparks = {"Sparks", ParticleBlend::Glow, 0.5f, 0.24f, 0.08f, Color(1, 0.96f, 0.8f, 1),
                                  Color(1, 0.42f, 0.06f, 0), 700, 9.0f, 0.05f};
// Tyre smoke: pale, spreading low.
constexpr ParticleLook kSmoke = {"CrashSmoke", ParticleBlend::Soft, 1.8f, 0.9f, 2.8f, Color(0.62f, 0.62f, 0.64f, 0.55f),
                                 Color(0.78f, 0.78f, 0.8f, 0), 260};
// A wreck's plume: thick and nearly black at first, greying as it rises.
constexpr ParticleLook kPlume = {"WreckPlume", ParticleBlend::Soft, 2.4f, 1.3f, 4.4f, Color(0.15f, 0.14f, 0.14f, 0.7f),
                                 Color(0.4f, 0.4f, 0.42f, 0), 500};
// Debris: small dark chips of the car thrown up, falling back.
constexpr ParticleLook kDebris = {"WreckDebris", ParticleBlend::Chips, 1.1f, 0.12f, 0.09f, Color(0.26f, 0.26f, 0.28f, 1),
                                  Color(0.16f, 0.16f, 0.17f, 0.5f), 80, 14.0f};
constexpr ParticleLook kGhost = {"NitroGhost", ParticleBlend::Glow, 0.35f, 0.75f, 0.2f, Color(0.45f, 0.75f, 1, 0.5f),
                                 Color(0.3f, 0.5f, 1, 0), 160};

engine::ParticleSystem* AddParticles(engine::SceneObject& root, const ParticleLook& look) {
    engine::SceneObject* o = root.GetScene().CreateObject(look.name, &root);
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->playOnEnable = false;
    p->looping = false;
    p->emissionRate = 0;
    p->worldSpace = true;
    p->lifetime = look.lifetime;
    p->startSize = look.startSize;
    p->endSize = look.endSize;
    p->startColor = look.startColor;
    p->endColor = look.endColor;
    p->maxParticles = look.maxParticles;
    p->gravity = look.gravity;
    p->stretch = look.stretch;
    switch (look.blend) {
        case ParticleBlend::Glow: p->material = roadside::GlowMaterial(); break;
        case ParticleBlend::Soft:
            p->material = lowpoly::MakeMaterial(engine::ShaderRole::UnlitTransparent, Color::White(),
                                                roadside::SoftGlowTexture());
            break;
        case ParticleBlend::Chips:
            p->material = lowpoly::MakeMaterial(engine::ShaderRole::UnlitTransparent, Color::White(), nullptr);
            break;
    }
    return p;
}

}  // namespace

void BuildRunEffects(engine::SceneObject& root, Game& game) {
    engine::SceneObject* holder = root.GetScene().CreateObject("RunEffects", &root);
    auto* effects = holder->AddComponent<RunEffects>();
    effects->game = &game;
    effects->wind = AddParticles(*holder, kWind);
    effects->sparks = AddParticles(*holder, kSparks);
    effects->smoke = AddParticles(*holder, kSmoke);
    effects->plume = AddParticles(*holder, kPlume);
    effects->debris = AddParticles(*holder, kDebris);
    effects->ghost = AddParticles(*holder, kGhost);
    effects->sndLaneChange = sound::LaneChange();
    effects->sndSqueal = sound::TyreSqueal();
    effects->sndNearMiss = sound::NearMiss();
    effects->sndClosePass = sound::ClosePass();
    effects->sndCheckpoint = sound::CheckpointChime();
    effects->sndStart = sound::StartCue();
}
