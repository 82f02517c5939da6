// Physics benchmarks: a run frame with a road full of traffic (70 car-sized
// bodies on five lanes, driven toward their target speeds, some pushing the
// car ahead), and the look-ahead ray casts the traffic makes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kLaneX[] = {-5, -2.5f, 0, 2.5f, 5};
constexpr int kCarsPerLane = 14;
constexpr float kCarLength = 4;
constexpr float kBaseSpeed = 20;
constexpr float kMass = 1000;

// Keeps its car at a target speed along +z and in its lane, the way the
// game's cars do: read the velocity, add a force. (Without the pull back to
// the lane, a car pushed from behind turns aside within half a minute.)
class Driver : public engine::Component {
public:
    float targetSpeed = kBaseSpeed;
    float laneX = 0;
    long contactSteps = 0;

    void OnFirstFrame() override { body_ = Object().GetComponent<engine::RigidBody>(); }
    void OnFrame() override {
        const engine::Vec3 v = body_->Velocity();
        const float x = GetTransform().Position().x;
        body_->AddForce({((laneX - x) * 4 - v.x * 4) * kMass, 0, (targetSpeed - v.z) * kMass * 5});
    }
    void OnContactStay(const engine::Contact&) override { ++contactSteps; }

private:
    engine::RigidBody* body_ = nullptr;
};

struct Road {
    engine::Scene scene;
    std::vector<engine::SceneObject*> cars;
    std::vector<Driver*> drivers;

    Road() {
        for (int lane = 0; lane < 5; ++lane) {
            float z = 0;
            for (int i = 0; i < kCarsPerLane; ++i) {
                // Every third car is bumper to bumper with the one behind it
                // and pushes it forward, so those pairs keep touching while
                // the pair as a whole holds the base speed.
                const bool pushedPair = i % 3 == 1;
                z += pushedPair ? kCarLength : kCarLength * 3;
                engine::SceneObject* car = scene.CreateObject("traffic");
                car->GetTransform().SetPosition({kLaneX[lane], 0.75f, z});
                auto* body = car->AddComponent<engine::RigidBody>();
                body->mass = kMass;
                body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
                body->angularDrag = 10;
                body->SetVelocity({0, 0, kBaseSpeed});
                car->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
                auto* driver = car->AddComponent<Driver>();
                driver->targetSpeed = pushedPair ? kBaseSpeed - 1 : (i % 3 == 0 ? kBaseSpeed + 1 : kBaseSpeed);
                driver->laneX = kLaneX[lane];
                cars.push_back(car);
                drivers.push_back(driver);
            }
        }
        for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);
    }

    // The game recycles the road: everything moves back together now and
    // then, so positions stay small however long the benchmark runs.
    void ShiftBackIfFar() {
        if (cars.front()->GetTransform().Position().z < 600) return;
        for (engine::SceneObject* car : cars) car->GetTransform().Translate({0, 0, -500}, engine::Space::World);
    }

    long ContactSteps() const {
        long n = 0;
        for (const Driver* d : drivers) n += d->contactSteps;
        return n;
    }
};

void BM_PhysicsFrameWith70Cars(benchmark::State& state) {
    Road road;
    const long contactsBefore = road.ContactSteps();
    long frames = 0;
    for (auto _ : state) {
        road.scene.RunFrame(kFrame);
        road.ShiftBackIfFar();
        ++frames;
    }
    // Touching pairs per physics step (both cars of a pair hear each stay;
    // 1/60 s frames run 5 steps of 0.02 s in 6 frames).
    state.counters["touching_pairs"] = double(road.ContactSteps() - contactsBefore) / 2 / (double(frames) * 5 / 6);
}
BENCHMARK(BM_PhysicsFrameWith70Cars);

void BM_PhysicsLookAheadRays(benchmark::State& state) {
    Road road;
    for (auto _ : state) {
        int hits = 0;
        for (engine::SceneObject* car : road.cars) {
            const engine::Vec3 from = car->GetTransform().Position() + engine::Vec3{0, 0, kCarLength / 2 + 0.1f};
            hits += road.scene.Physics().Raycast(from, {0, 0, 1}, 30).has_value();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(road.cars.size()));
}
BENCHMARK(BM_PhysicsLookAheadRays);

}  // namespace
