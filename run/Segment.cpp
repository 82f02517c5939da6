// Segment: a pooled road piece. It shows its meadow pieces while it is on
// the road and switches itself off once the camera has passed it by a
// segment length, which returns it to the run controller's pool.
#include "run/Segment.h"

#include "platform/scene_object.h"
#include "run/FindGame.h"
#include "run/Game.h"

const engine::ClassInfo& Segment::StaticClass() {
    static const auto info = engine::DescribeClass<Segment, engine::Component>("Segment", [](auto& c) {
        c.Field("leftBiome", std::function<engine::FieldValue(const Segment&)>(
                                 [](const Segment& s) { return static_cast<std::int64_t>(s.leftBiome); }));
        c.Field("rightBiome", std::function<engine::FieldValue(const Segment&)>(
                                  [](const Segment& s) { return static_cast<std::int64_t>(s.rightBiome); }));
        c.Field("z", std::function<engine::FieldValue(const Segment&)>(
                         [](const Segment& s) { return static_cast<double>(s.GetTransform().Position().z); }));
    });
    return info;
}

void Segment::OnCreate() {
    if (!game) game = FindGameAbove(Object());
}

void Segment::SetBiome(Biome left, Biome right) {
    leftBiome = left;
    rightBiome = right;
    if (objMeadowLeft) objMeadowLeft->SetActive(true);
    if (objMeadowRight) objMeadowRight->SetActive(true);
}

void Segment::OnFrame() {
    if (!game || !game->cameraTransform) return;
    if (GetTransform().Position().z < game->cameraTransform->Position().z - game->segmentLength)
        Object().SetActive(false);
}

void Segment::OnDisable() {
    if (objMeadowLeft) objMeadowLeft->SetActive(false);
    if (objMeadowRight) objMeadowRight->SetActive(false);
}
