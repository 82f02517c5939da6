// The replay viewer's icons; see replay_sprites.h.
#include "content/replay_sprites.h"

#include <cmath>
#include <vector>

#include "platform/ui/sprite_atlas.h"
#include "platform/ui/ui.h"

namespace {

using engine::Color;
using engine::SpriteCanvas;
using engine::Vec2;
namespace shapes = engine::shapes;

}  // namespace

// Registers each icon under the name that other templates use to ask for it, with a function that
// paints it in white on a 64 by 64 canvas.
void AddReplayIcons(engine::SpriteAtlasBuilder& b) {
    b.Add("icon_watch", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        // The corners lie at most about 15.3 from the centre, well inside the ring, and the
        // triangle's centroid is within a pixel of the centre.
        auto play = shapes::Polygon({{centre.x - 8, centre.y - 13}, {centre.x + 14, centre.y}, {centre.x - 8, centre.y + 13}});
        c.Fill(shapes::Union(shapes::Ring(centre, 26, 5), play), Color::White());
    });
    b.Add("icon_play", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::Polygon({{14, 6}, {56, 32}, {14, 58}}), Color::White());
    });
    b.Add("icon_pause", 64, 64, [](SpriteCanvas& c) {
        // Two bars 14 wide with a gap of 12, mirrored about x = 32.
        c.Fill(shapes::Union(shapes::RoundedRect({12, 8}, {26, 56}, 3), shapes::RoundedRect({38, 8}, {52, 56}, 3)),
               Color::White());
    });
    b.Add("icon_faster", 64, 64, [](SpriteCanvas& c) {
        // The first tip reaches x = 32 and the second triangle starts at 30, so the two join into
        // one shape.
        c.Fill(shapes::Union(shapes::Polygon({{4, 10}, {32, 32}, {4, 54}}), shapes::Polygon({{30, 10}, {60, 32}, {30, 54}})),
               Color::White());
    });
    b.Add("icon_camera", 64, 64, [](SpriteCanvas& c) {
        auto body = shapes::RoundedRect({4, 14}, {44, 46}, 5);
        // The narrow end, y 26 to 34, meets the straight part of the body's right edge at x = 44.
        auto lens = shapes::Polygon({{44, 26}, {60, 16}, {60, 44}, {44, 34}});
        // The reels reach down to y = 44, overlapping the body's top at 46 so no gap shows.
        auto reels = shapes::Union(shapes::Circle({14, 52}, 8), shapes::Circle({34, 52}, 8));
        c.Fill(shapes::Union(shapes::Union(body, lens), reels), Color::White());
    });
    b.Add("icon_orbit", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        // A flattened ring drawn as a band between two ellipses, around a dot.
        std::vector<Vec2> outer, inner;
        // Steps of 7.5 degrees; the starting point is not repeated at the end.
        for (int i = 0; i < 48; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 48;
            outer.push_back({centre.x + 29 * std::cos(a), centre.y + 13 * std::sin(a)});
            inner.push_back({centre.x + 23 * std::cos(a), centre.y + 8 * std::sin(a)});
        }
        // The hole is cut before the dot is added, otherwise it would cut away most of the dot.
        auto ring = shapes::Subtract(shapes::Polygon(std::move(outer)), shapes::Polygon(std::move(inner)));
        c.Fill(shapes::Union(ring, shapes::Circle(centre, 10)), Color::White());
    });
}
