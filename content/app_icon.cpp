// The desktop icon, drawn in a 512-unit square and scaled to the asked size.
#include "content/app_icon.h"

#include <cmath>

namespace nitro {

using engine::Color;
using engine::Vec2;
namespace shapes = engine::shapes;
namespace paints = engine::paints;

namespace {

// Design units of the square the icon is drawn in.
constexpr float kDesign = 512;
// Height of the horizon above the bottom edge, in design units.
constexpr float kHorizon = 250;

}  // namespace

engine::SpriteCanvas DrawAppIcon(int size) {
    engine::SpriteCanvas c(size, size);
    const float k = static_cast<float>(size) / kDesign;
    auto P = [k](float x, float y) { return Vec2{x * k, y * k}; };
    auto poly = [&](std::initializer_list<Vec2> pts) {
        std::vector<Vec2> scaled;
        for (Vec2 p : pts) scaled.push_back(P(p.x, p.y));
        return shapes::Polygon(std::move(scaled));
    };

    // The tile: a rounded square with a small margin, as desktop icon themes
    // draw theirs.
    const float margin = 24, corner = 104;
    const engine::Shape tile = shapes::RoundedRect(P(margin, margin), P(kDesign - margin, kDesign - margin), corner * k);
    c.Fill(tile, paints::VerticalGradient(kHorizon * k, Color::FromBytes(255, 136, 92), (kDesign - margin) * k,
                                          Color::FromBytes(64, 40, 118)));
    // The setting sun sitting on the horizon, cut by it.
    const engine::Shape sky = shapes::Intersection(tile, shapes::RoundedRect(P(0, kHorizon), P(kDesign, kDesign), 0));
    c.Fill(shapes::Intersection(sky, shapes::Circle(P(256, kHorizon), 120 * k)),
           paints::RadialGradient(P(256, kHorizon), 120 * k, Color::FromBytes(255, 226, 120),
                                  Color::FromBytes(255, 150, 70)));
    // Fields below the horizon.
    const engine::Shape ground = shapes::Intersection(tile, shapes::RoundedRect(P(0, 0), P(kDesign, kHorizon), 0));
    c.Fill(ground, paints::VerticalGradient(0, Color::FromBytes(22, 70, 60), kHorizon * k, Color::FromBytes(60, 120, 84)));

    // The road, wide at the bottom and narrowing to the horizon.
    const engine::Shape road = shapes::Intersection(tile, poly({{20, 0}, {492, 0}, {276, kHorizon}, {236, kHorizon}}));
    c.Fill(road, paints::VerticalGradient(0, Color::FromBytes(44, 48, 66), kHorizon * k, Color::FromBytes(96, 100, 126)));
    // Edge lines.
    for (float side : {-1.0f, 1.0f})
        c.Fill(shapes::Intersection(tile, poly({{256 + side * 226, 0}, {256 + side * 200, 0}, {256 + side * 17, kHorizon},
                                                {256 + side * 19, kHorizon}})),
               Color::White());
    // Dashed lines between the five lanes, shorter toward the horizon. Small
    // sizes keep only the middle two, so the road does not turn to noise.
    const bool fine = size >= 48;
    for (float lane : {-0.6f, -0.2f, 0.2f, 0.6f}) {
        if (!fine && std::fabs(lane) > 0.5f) continue;
        for (int i = 0; i < 4; ++i) {
            const float y0 = 10 + i * 62.0f, y1 = y0 + 36 - i * 7.0f;
            auto xAt = [lane](float y) { return 256 + lane * (226 - y * (226 - 18) / kHorizon); };
            const float w0 = 7 - i * 1.3f, w1 = w0 - 1.0f;
            c.Fill(shapes::Intersection(tile, poly({{xAt(y0) - w0, y0}, {xAt(y0) + w0, y0}, {xAt(y1) + w1, y1},
                                                    {xAt(y1) - w1, y1}})),
                   Color::FromBytes(255, 214, 90, 235));
        }
    }

    // The car and its flames, a little smaller than the design so that the
    // road shows around them, standing on the near lanes.
    constexpr float kCarScale = 0.8f;
    const float kc = k * kCarScale;
    auto Q = [&](float x, float y) { return P(256 + (x - 256) * kCarScale, 40 + (y - 40) * kCarScale); };
    auto carPoly = [&](std::initializer_list<Vec2> pts) {
        std::vector<Vec2> scaled;
        for (Vec2 p : pts) scaled.push_back(Q(p.x, p.y));
        return shapes::Polygon(std::move(scaled));
    };

    // The car from behind: body, cabin, tail lights and wheels.
    const Color body = Color::FromBytes(226, 38, 52);
    const Color dark = Color::FromBytes(24, 24, 34);
    c.Fill(shapes::RoundedRect(Q(150, 96), Q(190, 134), 10 * kc), dark);  // left wheel
    c.Fill(shapes::RoundedRect(Q(322, 96), Q(362, 134), 10 * kc), dark);  // right wheel
    c.Fill(carPoly({{176, 196}, {336, 196}, {310, 254}, {202, 254}}), Color::FromBytes(170, 24, 40));  // cabin
    c.Fill(carPoly({{190, 202}, {322, 202}, {302, 246}, {210, 246}}), Color::FromBytes(70, 96, 150));  // rear window
    c.Fill(shapes::RoundedRect(Q(136, 116), Q(376, 206), 28 * kc),
           paints::VerticalGradient(Q(0, 116).y, Color::FromBytes(178, 20, 36), Q(0, 206).y, body));
    c.Fill(shapes::RoundedRect(Q(150, 170), Q(214, 190), 8 * kc), Color::FromBytes(255, 80, 80));  // tail lights
    c.Fill(shapes::RoundedRect(Q(298, 170), Q(362, 190), 8 * kc), Color::FromBytes(255, 80, 80));
    c.Fill(shapes::RoundedRect(Q(226, 128), Q(286, 150), 4 * kc), Color::FromBytes(236, 236, 236));  // plate

    // Nitro flames from the two exhausts, the brightest thing on the icon.
    for (float x : {206.0f, 306.0f}) {
        const engine::Shape outer = shapes::Union(shapes::Circle(Q(x, 110), 22 * kc),
                                                  carPoly({{x - 21, 106}, {x - 8, 48}, {x, 30}, {x + 8, 48}, {x + 21, 106}}));
        c.Fill(outer, paints::VerticalGradient(Q(0, 30).y, Color::FromBytes(236, 92, 14), Q(0, 130).y,
                                               Color::FromBytes(255, 196, 70)));
        c.Fill(shapes::Union(shapes::Circle(Q(x, 110), 10 * kc), carPoly({{x - 10, 108}, {x, 66}, {x + 10, 108}})),
               Color::FromBytes(255, 240, 170));
    }
    return c;
}

}  // namespace nitro
