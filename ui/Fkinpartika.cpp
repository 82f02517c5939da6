// Fkinpartika: the particle snake.
#include "ui/Fkinpartika.h"

#include <algorithm>
#include <cmath>

#include "app/X.h"
#include "platform/scene.h"

namespace {
constexpr int kSpareParticles = 1000;
constexpr int kBodyParticles = 10;
constexpr float kTurnDegreesPerSecond = 200;
// The snake thickens a little as it grows.
constexpr float kSizePerParticle = 0.005f;
// Along the body the particles' remaining lives repeat every 20 particles,
// so the body shimmers as it moves.
constexpr float kLifePerParticle = 0.05f;
}  // namespace

const engine::ClassInfo& Fkinpartika::StaticClass() {
    static const auto info = engine::DescribeClass<Fkinpartika, engine::Component>("Fkinpartika", [](auto& c) {
        c.Operation("TurnLeftClicked", &Fkinpartika::TurnLeftClicked);
        c.Operation("TurnLeftReleased", &Fkinpartika::TurnLeftReleased);
        c.Operation("TurnRightClicked", &Fkinpartika::TurnRightClicked);
        c.Operation("TurnRightReleased", &Fkinpartika::TurnRightReleased);
        c.Operation("Spawn", &Fkinpartika::Spawn);
        c.Field("length", std::function<engine::FieldValue(const Fkinpartika&)>(
                              [](const Fkinpartika& f) { return engine::FieldValue{std::int64_t{f.Length()}}; }));
    });
    return info;
}

int Fkinpartika::Length() const { return m_System ? static_cast<int>(m_System->Particles().size()) : 0; }

void Fkinpartika::OnCreate() {
    startPosition = GetTransform().LocalPosition();
    startRotation = GetTransform().LocalRotation();
    tmp_Particles.assign(kSpareParticles, Particle{});
    Prepare();
    if (!init) EmitBody();
}

void Fkinpartika::OnEnable() {
    // The game stands still while the snake is out.
    engine::Scene& scene = GetScene();
    timeScaleBefore = scene.GetTime().TimeScale();
    X::SetTimeScale(scene, 0);
    // Shown again (its particles went when it was put away): a new snake
    // where the first one started.
    if (init && m_System && m_System->Particles().empty()) {
        GetTransform().SetLocalPositionAndRotation(startPosition, startRotation);
        eat = 0;
        EmitBody();
    }
}

void Fkinpartika::OnDisable() {
    // What it found, unless someone has set the time scale meanwhile (the
    // window it belongs to, closing).
    engine::Scene& scene = GetScene();
    if (scene.GetTime().TimeScale() == 0) X::SetTimeScale(scene, timeScaleBefore);
}

void Fkinpartika::Prepare() {
    if (!m_System) m_System = Object().GetComponent<engine::ParticleSystem>();
    if (!m_System) return;
    const auto most = static_cast<std::size_t>(std::max(0, m_System->maxParticles));
    if (m_Particles.size() < most) {
        m_Particles.assign(most, Particle{});
        EmitBody();
    }
}

void Fkinpartika::StepForward() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + t.LocalRotation() * engine::Vec3{step, 0, 0});
    EmitAtHead();
}

void Fkinpartika::EmitAtHead() {
    // One still particle where the head is. Laid here rather than by the
    // system's own emission, which scatters its particles with the game's
    // random numbers: the snake must not change what the game draws next.
    if (!m_System) return;
    const auto& live = m_System->Particles();
    if (static_cast<int>(live.size()) >= m_System->maxParticles || live.size() >= m_Particles.size()) return;
    std::copy(live.begin(), live.end(), m_Particles.begin());
    Particle& head = m_Particles[live.size()];
    head = Particle{};
    head.position = GetTransform().Position();
    head.lifetime = m_System->lifetime;
    head.size = size;
    m_System->SetParticles(std::span<const Particle>(m_Particles.data(), live.size() + 1));
}

void Fkinpartika::EmitBody() {
    for (int i = 0; i < kBodyParticles; ++i) StepForward();
    init = true;
}

void Fkinpartika::OnFrame() {
    engine::Scene& scene = GetScene();
    const engine::Input& input = scene.GetInput();
    const float turn = kTurnDegreesPerSecond * scene.GetTime().UnscaledDeltaTime();
    if (input.GetKey(engine::Key::Left) || turnLeft) GetTransform().Rotate({0, 1, 0}, -turn);
    if (input.GetKey(engine::Key::Right) || turnRight) GetTransform().Rotate({0, 1, 0}, turn);
    if (input.GetKeyDown(engine::Key::Space)) Spawn();
    StepForward();
}

void Fkinpartika::OnLateFrame() {
    if (!m_System) return;
    const auto& live = m_System->Particles();
    const std::size_t n = std::min(live.size(), m_Particles.size());
    std::copy_n(live.begin(), n, m_Particles.begin());
    size = static_cast<float>(n) * kSizePerParticle + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(n - i) * kLifePerParticle;
        Particle& p = m_Particles[i];
        p.lifetime = p.age + (1 - (x - std::floor(x)));
        p.size = size;
    }
    if (eat <= 0) {
        // The oldest particle goes: the snake keeps its length.
        if (n == 0) return;
        const std::size_t copied = std::min<std::size_t>(m_Particles.size() - 1, tmp_Particles.size());
        std::copy_n(m_Particles.begin() + 1, copied, tmp_Particles.begin());
        m_System->SetParticles(std::span<const Particle>(tmp_Particles.data(), std::min(n - 1, copied)));
    } else {
        --eat;
        m_System->SetParticles(std::span<const Particle>(m_Particles.data(), n));
    }
}
