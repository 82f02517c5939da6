// HudLayout: grows the run's display along the screen's edges with the
// player's display size, as far as there is room.
//
// Each group of the display (a screen anchor: the distance panel, the
// clock, the pause button, the turn buttons, the speed dial, the nitro
// button) is laid out for the 100 % size. At a larger size every group is
// scaled about its anchor, offsets from the edges included. All groups
// grow together a step at a time, each as long as it stays on the screen,
// keeps a gap to every other group and stays out of the middle of the view
// (the car and the lane ahead); where it has no room it waits while the
// others go on, so the room is shared evenly, and the 100 % layout is
// always a way out. A group
// may have other places to try when it runs out of room where it stands
// (the speed dial moves up beside the pause button on a wide screen, which
// frees the right thumb's column for the nitro and turn buttons). A group
// of a later tier (the captions, shown now and then) only takes the room
// the others leave.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/ui_geometry.h"

class HudLayout : public engine::Component {
    ENGINE_CLASS(HudLayout)
public:
    // Where a group may stand: a side of the screen and the offset from it
    // (pixels at scale 1, inward, as on a screen anchor).
    struct Place {
        engine::AnchorSide side = engine::AnchorSide::Center;
        engine::Vec2 offsetPx{0, 0};
    };
    // A group as the layout sees it: the boxes it draws (pixels at scale 1,
    // from its anchor's point) and its places, the authored one first.
    struct Group {
        std::vector<engine::UIRect> boxes;
        std::vector<Place> wide;     // on a screen wider than tall
        std::vector<Place> upright;  // on a screen taller than wide
        int tier = 0;                // groups of a later tier grow once the earlier ones cannot
    };
    // What the layout gives a group: which of its places, and how much
    // larger than the screen alone would draw it.
    struct Choice {
        int place = 0;
        float growth = 1;
    };
    // The screen's area (fractions of its width and height from the lower
    // left) that growing groups keep out of.
    struct KeepOut {
        engine::UIRect wide;
        engine::UIRect upright;
    };

    // The growth and place of every group (in the order given, which is
    // also the order they take each step in) for a screen of that many pixels,
    // the screen's own scale for the display and the player's display size.
    static std::vector<Choice> Solve(const std::vector<Group>& groups, engine::Vec2 screenPx, float screenScale,
                                     float displaySize, const KeepOut& keepOut);
    // The boxes a group draws on that screen (pixels from the lower left).
    static std::vector<engine::UIRect> ScreenBoxes(const Group& group, const Place& place, engine::Vec2 screenPx,
                                                   float scale);

    // The smallest gap between two groups, pixels at scale 1.
    static constexpr float kGapPx = 8;

    // The anchors of the groups, in the order they take their steps (authored).
    // Their boxes are measured from what they draw the first time the
    // layout runs; their authored places are the first places.
    std::vector<engine::Handle<engine::ScreenAnchor>> anchors;
    // Further places to try per anchor, same order (authored; may be short).
    std::vector<std::vector<Place>> extraWide;     // on a wide screen
    std::vector<std::vector<Place>> extraUpright;  // on an upright screen
    std::vector<int> tiers;  // per anchor, same order (authored; missing: 0)
    KeepOut keepOut;         // authored

    // Lays the groups out for the screen and display size now.
    void Apply();
    const std::vector<Choice>& Choices() const { return choices_; }

    void OnEnable() override;
    void OnLateFrame() override;

private:
    void Measure();

    std::vector<Group> groups_;    // measured from the anchors
    std::vector<Choice> choices_;  // the layout in use
    bool measured_ = false;        // the groups' boxes have been measured
    engine::Vec2 laidOutFor_{0, 0};  // the screen size of the layout in use
    float laidOutSize_ = 0;          // the display size of the layout in use
};
