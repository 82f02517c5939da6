// GaugeArc: the coloured arc of a round gauge of the run's display. The
// gauge itself (DepthMaskProgress) turns its object between two angles; the
// arc reads that turn every frame and fills a ring sprite as far round as
// the gauge has come, so the arc and the marker riding on the gauge move
// together, smoothly.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Sprite;
}
class DepthMaskProgress;

class GaugeArc : public engine::Component {
    ENGINE_CLASS(GaugeArc)
public:
    engine::Handle<DepthMaskProgress> gauge;  // the gauge whose progress the arc follows
    // The ring whose radial fill shows the arc (its fill origin and
    // direction are set where it is built).
    engine::Handle<engine::Sprite> arc;
    // The part of the whole circle the gauge's sweep covers (0.5: half).
    float sweepFraction = 0.5f;

    // How far the gauge has turned from its start to its end, 0 to 1.
    float ShownProgress() const;

    void OnLateFrame() override;
};
