// RunCamera: the run's 3D camera. It follows the player's car a set
// distance behind it, draws nearer, widens its view and trembles while
// nitro burns, and shakes after a collision for as long as the run's
// `screenShake` says. The run controller owns it and calls it every frame.
#pragma once

class Game;

class RunCamera {
public:
    explicit RunCamera(Game& game) : game_(game) {}

    // Notes where the camera was authored, before it first moves: spawn
    // positions are measured from that z.
    void Begin();
    // Places the camera behind the player's car for this frame.
    void Follow();
    // The collision shake of this frame, running `screenShake` down.
    void Shake();
    // The camera's z as authored (read by Begin).
    float AuthoredZ() const { return authoredZ_; }

private:
    Game& game_;                 // the run controller that owns this camera
    float authoredZ_ = 0;        // the camera's z before the first frame, metres
    float distanceBehind_ = 10;  // current distance of the camera behind the car, metres
    float nitroShake_ = 0.05f;   // strength of the nitro tremble at a full tank, metres per 1/60 s
    float shake_ = 0;            // current nitro tremble, metres per 1/60 s
    float shakeRunDown_ = 1;     // seconds of collision shake used up per second
};
