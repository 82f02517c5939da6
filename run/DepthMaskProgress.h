// DepthMaskProgress: a round gauge of the run's display (nitro tank, combo
// time). Its object turns about z between two authored angles; whatever it
// carries (a mask over a ring, a marker on a dial) shows the fill. The run
// controller writes `progress`; the turn follows it smoothly.
#pragma once

#include "platform/component.h"

class DepthMaskProgress : public engine::Component {
    ENGINE_CLASS(DepthMaskProgress)
public:
    float minAngle = 0;  // authored: z angle at progress 0, degrees
    float maxAngle = 0;  // authored: z angle at progress 1, degrees
    float progress = 0;  // 0 to 1, written by the run controller

    // The z angle the gauge turns toward for a progress value: from
    // minAngle the short way round toward maxAngle.
    static float TargetAngle(float minAngle, float maxAngle, float progress);

    void OnFrame() override;
};
