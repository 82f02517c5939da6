// PoliceChase: the police of an endless run. A collision calls the police
// (the siren, the pull-over call, then a car behind the player in the lane
// that leaves it the most room); while police are on the road the busted
// bar fills, and a full bar ends the run; once every police car has fallen
// behind the chase is over. The run controller owns it; the meter, the
// chase flags and the pool are the controller's fields.
#pragma once

#include <vector>

#include "platform/routine.h"

class Game;

class PoliceChase {
public:
    explicit PoliceChase(Game& game) : game_(game) {}

    // The two siren indicators' faders, before the run's first frame.
    void PrepareSirens();
    // The pooled police cars.
    void CreatePool();
    // The police step of a frame: the busted bar, the end of a chase, a bust.
    void Update();
    // The delayed police call: the siren, the pull-over call with the siren
    // indicators 0.5 s later, and one police car `delay` seconds after that.
    // Nothing below z 1000.
    engine::Routine Call(float delay);
    // One police car at once, behind the player where the camera stands.
    void AddPolice();
    // The lane with the most room behind the player for a new police car.
    int LaneForPolice() const;
    int ActiveCount() const;
    // Blinks the two siren indicators in opposite phase while they show.
    engine::Routine AnimateSirens();

private:

    Game& game_;                 // the run controller that owns this chase
    std::vector<int> freeCars_;  // scratch: pool indexes of the police cars off the road
};
