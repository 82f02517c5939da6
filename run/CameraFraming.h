// CameraFraming: where the player's car sits on a tall screen. The run's
// camera keeps the width a 16:9 screen sees (all five lanes), so an upright
// phone sees much more height than a wide screen: left alone, the car sat
// near the middle of the picture with the lower 40 % of the screen showing
// only the road just in front of the camera. This slides the picture down
// (a lens shift: the camera's placement, direction and field stay as the
// run sets them) until the back of the car stands no higher than
// `carHeight` of the screen from the bottom, so the frame shows the road
// ahead of the car instead. On a screen where the car already sits that low
// (16:9 and wider) nothing shifts.
//
// It runs after the camera has moved for the frame, on the run root.
#pragma once

#include "platform/component.h"

class Game;

class CameraFraming : public engine::Component {
    ENGINE_CLASS(CameraFraming)
public:
    Game* game = nullptr;  // the run whose camera and car are framed
    // Highest place of the back of the car, as a fraction of the screen
    // height from its bottom edge.
    float carHeight = 0.3f;
    // How fast the shift follows its goal (per second of real time), so the
    // frame glides when the camera's own placement changes (nitro).
    float follow = 6;

    // The shift the frame aims for now (screen half heights), and the one applied.
    float GoalShift() const;
    float Shift() const { return shift; }

    void OnLateFrame() override;

private:
    float shift = 0;  // the lens shift applied, in half screen heights
    bool placed = false;  // the first frame takes its goal at once
};
