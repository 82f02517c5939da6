// PlayerCarLow: the player's car during a run, a Wehicle of type PLAYER. It
// turns the selected car's upgrades into driving values, paints itself with
// the saved colours, takes over the overtaking trigger volume of the run,
// freezes its body while the game is paused and scrolls its reflection at
// high graphics quality.
#pragma once

#include "app/AudioSource.h"
#include "vehicles/Wehicle.h"

namespace engine {
class MeshRenderer;
}

class PlayerCarLow : public Wehicle {
    ENGINE_CLASS(PlayerCarLow)
public:
    // Name of the run's trigger volume that the car carries along.
    static constexpr const char* kOvertakeColliderName = "overtakeCollider";

    // ---- Authored ----
    float groundOffset = 0;      // metres the car is raised by at creation
    float offsetSpeed = 0.02f;   // reflection scroll per unit of z
    engine::MeshRenderer* body = nullptr;  // the body's renderer, painted in the first colour
    engine::MeshRenderer* body2 = nullptr;  // the trim's renderer, painted in the second colour
    engine::MeshRenderer* glass = nullptr;  // the windows' renderer, tinted in the window colour

    // ---- Computed at creation ----
    int acceleration = 0;  // target speed in units per second
    int steering = 0;      // handling upgrades bought
    int nitro = 0;         // nitro rating: default plus upgrades
    bool gameOver = false; // the crash sequence has begun

    // The run's overtaking trigger object, a child of this car from the
    // first frame on.
    engine::SceneObject* overtakeCollider = nullptr;
    AudioSource audioSource;  // plays the crash sound

    // Colours of the selected car on body, trim and windows.
    void SetMaterials();
    bool IsPaused() const { return paused; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- Crash ending (PlayerCarLowCrash.cpp) ----
    // Once per run: hides the pause button, plays the crash sound and starts
    // GameOver.
    void CollisionGameOver() override;
    // Marks the crash ending and ends the run half a second later.
    engine::Routine GameOver();
    // ---- End of crash ending ----
};
