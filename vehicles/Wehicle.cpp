// Wehicle: lanes, speed control and lane changes shared by every car.
#include "vehicles/Wehicle.h"

#include "app/X.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/Game.h"

const engine::ClassInfo& Wehicle::StaticClass() {
    static const auto info = engine::DescribeClass<Wehicle, engine::Component>("Wehicle", [](auto& c) {
        c.Operation("MoveLeft", &Wehicle::MoveLeft);
        c.Operation("MoveRight", &Wehicle::MoveRight);
        c.Operation("MoveToLane", &Wehicle::MoveToLane);
        c.Field("wehicleType", &Wehicle::wehicleType);
        c.Field("lane", &Wehicle::lane);
        c.Field("maxSpeed", &Wehicle::maxSpeed);
    });
    return info;
}

Wehicle::Wehicle() { laneX = kLaneX; }

X* Wehicle::App() const { return X::Instance(GetScene()); }

void Wehicle::SetWehicleProperties(WehicleType _wType, int _lane, Direction _dir, float _maxSpeed, Game* _game) {
    wehicleType = _wType;
    direction = _dir;
    maxSpeed = _maxSpeed;
    game = _game;
    lifeTime = 0;
    SetLane(_lane);
}

void Wehicle::SetLane(int _lane) {
    lane = _lane;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    p.x = laneX[lane];
    t.SetPosition(p);
    steerStartPosition = steerTargetPosition = p.x;
}

void Wehicle::MoveLeft() {}
void Wehicle::MoveRight() {}
void Wehicle::MoveToLane(int) {}
void Wehicle::AccToMax() {}
void Wehicle::SetNitroLevel(int) {}
void Wehicle::ActivateNitro() {}
engine::Routine Wehicle::CheckTraffic() { co_return; }
bool Wehicle::IsCarOnLeft() const { return false; }
bool Wehicle::IsCarOnRight() const { return false; }
void Wehicle::UpdatePlayerChase() {}
engine::Routine Wehicle::HazardLights() { co_return; }
engine::Routine Wehicle::LeftSignals() { co_return; }
engine::Routine Wehicle::RightSignals() { co_return; }
void Wehicle::EnableCollider(bool) {}
void Wehicle::SetLayer(int) {}
float Wehicle::ForwardSpeed() const { return RB ? RB->Velocity().z : 0; }
int Wehicle::GetClosestLane() const { return lane; }
void Wehicle::OnCreate() { RB = Object().GetComponent<engine::RigidBody>(); }
void Wehicle::OnEnable() {}
void Wehicle::OnDisable() {}
void Wehicle::OnFrame() {}
void Wehicle::OnPhysicsStep() {}
void Wehicle::ResetValues() {}
void Wehicle::CheckForDisable() {}
void Wehicle::CheckValidLanePosition() {}
void Wehicle::MakePositionCorrection() {}
void Wehicle::SpeedControl() {}
void Wehicle::UpdateNitro() {}
void Wehicle::InitNitro() {}
void Wehicle::InitLights() {}
void Wehicle::GetAllTransforms() {}
void Wehicle::PauseRB() {}
void Wehicle::WakeUpRB() {}
