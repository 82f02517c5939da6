// Game: the run as its cars (RunContext) and the tutorial window
// (RunControls) see it, each call one of the run's own fields or operations.
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene_object.h"
#include "platform/transform.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

// Most calls here hand on to a Game method or return a field as it stands, while the contact,
// shake and wanted calls write Game's state directly. The car lists and hit sound go out by
// reference, so they are valid only as long as the run.
float Game::RunTimeLeft() const { return timeLeft; }

const Wehicle* Game::PlayerWehicle() const { return carScript; }

std::optional<float> Game::RunCameraZ() const {
    if (!cameraTransform) return std::nullopt;
    return cameraTransform->Position().z;
}

float Game::RoadSegmentLength() const { return segmentLength; }

const std::vector<Wehicle*>& Game::TrafficCars() const { return trafficPool; }

// Slots can be null, since CreateOpponentPool leaves a gap where a template is missing.
const std::vector<Wehicle*>& Game::OpponentCars() const { return opponentPool; }

const std::shared_ptr<const engine::AudioClip>& Game::CarHitSound() const { return carHit2; }

// chaseActive covers the wait between the pull-over call and the police car's arrival, when no car
// is active yet.
bool Game::PoliceOnTheWay() const { return IsPoliceActive() || chaseActive; }

int Game::WantedMeter() const { return wantedMeter; }

void Game::CountTrafficContact() { ++stats.trafficContacts; }

void Game::CountFrontContact() { ++stats.frontContacts; }

void Game::MarkContact(engine::Vec3 point) {
    lastContactPoint = point;
    ++contactMarks;
}

// Replaces a shake still in progress, even a stronger one.
void Game::ShakeCamera(float seconds, float amount) {
    screenShake = seconds;
    shakeAmount = amount;
}

void Game::RumbleController(float strength, float seconds) { Rumble(strength, seconds); }

void Game::MarkSkids(float seconds) { StartSkids(seconds); }

void Game::RaiseWanted(int amount) { wantedMeter += amount; }

void Game::ClearWanted() { wantedMeter = 0; }

// The delay counts from the pull-over call, 0.5 s after the siren: 2 brings the car after about
// 2.5 s.
engine::Routine Game::CallPolice(float delay) { return AddPolice(delay); }

void Game::SilenceSkidSound() { skidAudio.volume = 0; }

void Game::HidePauseButton() {
    if (btnPause) btnPause->SetActive(false);
}

void Game::EndRunByCrash() { EndRun(RunEndReason::Crash); }

void Game::PressTurnLeft() { TurnLeftClicked(); }

void Game::PressTurnRight() { TurnRightClicked(); }

void Game::PressNitro() { NitroClicked(); }

void Game::ShowTurnRightButton(bool shown) {
    if (btnTurnRight) btnTurnRight->SetActive(shown);
}
