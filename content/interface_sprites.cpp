// The game's interface pictures, drawn with the sprite canvas.
#include "content/interface_sprites.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/garage_sprites.h"
#include "content/replay_sprites.h"
#include "platform/font.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "platform/ui/sprite_atlas.h"
#include "ui/ModeIcons.h"

namespace {

using engine::Color;
using engine::SpriteBorder;
using engine::SpriteCanvas;
using engine::Vec2;
namespace shapes = engine::shapes;
namespace paints = engine::paints;

constexpr float kPi = 3.14159265f;

// A five-pointed star standing on two points.
engine::Shape Star(Vec2 centre, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return shapes::Polygon(std::move(points));
}

// ---- Windows and buttons ----

void AddWindowPanel(engine::SpriteAtlasBuilder& b) {
    b.Add(
        "window_panel", 96, 96,
        [](SpriteCanvas& c) {
            auto outer = shapes::RoundedRect({0, 0}, c.Size(), 30);
            c.Fill(outer, paints::VerticalGradient(0, Color::FromBytes(17, 24, 48), 96, Color::FromBytes(36, 52, 96)));
            // A light rim just inside the edge.
            c.Fill(shapes::Subtract(shapes::Grow(outer, -1), shapes::Grow(outer, -3.5f)),
                   Color::FromBytes(120, 150, 230, 120));
        },
        SpriteBorder::All(34));
    b.Add(
        "window_header", 96, 72,
        [](SpriteCanvas& c) {
            // Only the top corners are round: the shape runs on below the canvas.
            auto band = shapes::RoundedRect({0, -40}, {96, 72}, 30);
            c.Fill(band, paints::VerticalGradient(0, Color::FromBytes(232, 104, 22), 72, Color::FromBytes(255, 176, 56)));
            c.Fill(shapes::Intersection(shapes::Subtract(shapes::Grow(band, -1), shapes::Grow(band, -3.5f)),
                                        shapes::RoundedRect({0, 40}, {96, 80}, 0)),
                   Color::FromBytes(255, 226, 160, 150));
            // A thin dark line along the bottom edge, where the band meets the window.
            c.Fill(shapes::RoundedRect({0, 0}, {96, 2}, 0), Color::FromBytes(120, 50, 10, 110));
        },
        SpriteBorder{34, 34, 4, 34});
    b.Add(
        "button_face", 96, 96,
        [](SpriteCanvas& c) {
            // The darker lip under the face gives the button its height.
            c.Fill(shapes::RoundedRect({0, 0}, {96, 94}, 24), Color(0.52f, 0.52f, 0.54f));
            c.Fill(shapes::RoundedRect({0, 7}, {96, 96}, 24),
                   paints::VerticalGradient(7, Color(0.84f, 0.84f, 0.85f), 96, Color::White()));
            c.Fill(shapes::RoundedRect({8, 70}, {88, 90}, 10), Color(1, 1, 1, 0.2f));
        },
        SpriteBorder::All(30));
}

void AddCoin(engine::SpriteAtlasBuilder& b) {
    b.Add("coin", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        c.Fill(shapes::Circle(centre, 31), Color::FromBytes(186, 112, 10));
        c.Fill(shapes::Circle(centre + Vec2{0, 1}, 28),
               paints::VerticalGradient(4, Color::FromBytes(240, 166, 28), 60, Color::FromBytes(255, 224, 96)));
        c.Fill(shapes::Ring(centre + Vec2{0, 1}, 21, 2.5f), Color::FromBytes(206, 132, 16, 210));
        c.Fill(Star(centre + Vec2{0, 0}, 13, 5.5f), Color::FromBytes(214, 136, 14));
        c.Fill(Star(centre + Vec2{0, 1.5f}, 12, 5), Color::FromBytes(255, 236, 150));
        c.Fill(shapes::Intersection(shapes::Circle(centre + Vec2{0, 1}, 28), shapes::Circle(centre + Vec2{-9, 12}, 18)),
               Color(1, 1, 1, 0.2f));
    });
}

// ---- Medals and the endless badge ----

struct MedalLook {
    Color rimDark, face, faceLight, ribbon, ribbonDark;
};

// A medal on a V-shaped ribbon; `emblem` draws what is struck on its face.
void AddMedal(engine::SpriteAtlasBuilder& b, std::string name, MedalLook look,
              std::function<void(SpriteCanvas&, Vec2 centre, float radius, const MedalLook&)> emblem) {
    b.Add(std::move(name), 160, 200, [look, emblem](SpriteCanvas& c) {
        const Vec2 centre{80, 76};
        constexpr float kRadius = 64;
        // Ribbon: the right strap behind, the left one over it, each with a light stripe.
        auto strap = [&](std::vector<Vec2> outline, std::vector<Vec2> stripe, Color color) {
            c.Fill(shapes::Polygon(std::move(outline)), color);
            c.Fill(shapes::Polygon(std::move(stripe)), Color(1, 1, 1, 0.35f));
        };
        strap({{126, 200}, {86, 200}, {62, 118}, {102, 118}}, {{112, 200}, {100, 200}, {76, 118}, {88, 118}},
              look.ribbonDark);
        strap({{34, 200}, {74, 200}, {98, 118}, {58, 118}}, {{48, 200}, {60, 200}, {84, 118}, {72, 118}}, look.ribbon);
        // The disc: shadow, rim, face with light from the upper left, inner ring.
        c.Fill(shapes::Circle(centre + Vec2{0, -4}, kRadius), Color(0, 0, 0, 0.35f));
        c.Fill(shapes::Circle(centre, kRadius), look.rimDark);
        c.Fill(shapes::Circle(centre, kRadius - 6),
               paints::RadialGradient(centre + Vec2{-18, 22}, kRadius * 1.5f, look.faceLight, look.face));
        c.Fill(shapes::Ring(centre, kRadius - 15, 3), look.rimDark.WithAlpha(0.55f));
        emblem(c, centre, kRadius, look);
        // A soft gloss over the upper left of the face.
        c.Fill(shapes::Intersection(shapes::Circle(centre, kRadius - 6),
                                    shapes::Circle(centre + Vec2{-22, 28}, kRadius * 0.62f)),
               Color(1, 1, 1, 0.14f));
    });
}

void StarEmblem(SpriteCanvas& c, Vec2 centre, float radius, const MedalLook& look) {
    c.Fill(Star(centre + Vec2{0, -2.5f}, radius * 0.46f, radius * 0.2f), look.rimDark.WithAlpha(0.8f));
    c.Fill(Star(centre, radius * 0.46f, radius * 0.2f),
           paints::VerticalGradient(centre.y - radius * 0.4f, look.face, centre.y + radius * 0.46f, look.faceLight));
}

// The endless mode's sign: a figure of eight lying down.
void InfinityEmblem(SpriteCanvas& c, Vec2 centre, float radius, const MedalLook& look) {
    std::vector<Vec2> points;
    const float a = radius * 0.62f;
    for (int i = 0; i <= 96; ++i) {
        const float t = static_cast<float>(i) / 96 * 2 * kPi;
        const float s = std::sin(t), k = std::cos(t);
        const float d = 1 + s * s;
        points.push_back({a * k / d, a * s * k / d});
    }
    auto at = [&](Vec2 offset) {
        std::vector<Vec2> moved;
        for (Vec2 p : points) moved.push_back(p + centre + offset);
        return moved;
    };
    c.Fill(shapes::Polyline(at({0, -2.5f}), 7), look.rimDark.WithAlpha(0.8f));
    c.Fill(shapes::Polyline(at({0, 0}), 7), Color::White());
}

void AddMedals(engine::SpriteAtlasBuilder& b) {
    const MedalLook looks[] = {
        // bronze, silver, gold, platinum
        {Color::FromBytes(120, 64, 28), Color::FromBytes(190, 112, 56), Color::FromBytes(240, 178, 120),
         Color::FromBytes(176, 52, 44), Color::FromBytes(128, 34, 30)},
        {Color::FromBytes(98, 106, 120), Color::FromBytes(176, 186, 198), Color::FromBytes(246, 249, 252),
         Color::FromBytes(52, 92, 180), Color::FromBytes(34, 62, 130)},
        {Color::FromBytes(160, 100, 12), Color::FromBytes(236, 176, 32), Color::FromBytes(255, 236, 130),
         Color::FromBytes(206, 40, 52), Color::FromBytes(150, 26, 38)},
        {Color::FromBytes(70, 118, 140), Color::FromBytes(160, 212, 226), Color::FromBytes(240, 252, 255),
         Color::FromBytes(104, 64, 176), Color::FromBytes(70, 42, 126)},
    };
    for (std::size_t i = 0; i < kLeagueMedalSprites.size(); ++i)
        AddMedal(b, std::string(kLeagueMedalSprites[i]), looks[i], StarEmblem);
    AddMedal(b, std::string(kEndlessIconSprite),
             {Color::FromBytes(16, 96, 96), Color::FromBytes(34, 164, 152), Color::FromBytes(120, 230, 210),
              Color::FromBytes(255, 150, 40), Color::FromBytes(200, 100, 20)},
             InfinityEmblem);

    // Rays behind a medal.
    b.Add("sunburst", 256, 256, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        constexpr int kRays = 16;
        std::vector<Vec2> points;
        for (int i = 0; i < kRays * 2; ++i) {
            const float angle = static_cast<float>(i) * kPi / kRays;
            const float r = i % 2 == 0 ? 190.0f : 10.0f;
            points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
        }
        c.Fill(shapes::Polygon(std::move(points)),
               paints::RadialGradient(centre, 128, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)));
    });
}

// ---- Settings icons and switches ----

void AddSettingsIcons(engine::SpriteAtlasBuilder& b) {
    b.Add("icon_music", 64, 64, [](SpriteCanvas& c) {
        auto notes = shapes::Union(shapes::Circle({18, 16}, 8.5f), shapes::Circle({46, 22}, 8.5f));
        notes = shapes::Union(notes, shapes::RoundedRect({22.5f, 16}, {27.5f, 55}, 2));
        notes = shapes::Union(notes, shapes::RoundedRect({50.5f, 22}, {55.5f, 61}, 2));
        notes = shapes::Union(notes, shapes::Polygon({{22.5f, 55}, {55.5f, 61}, {55.5f, 51}, {22.5f, 45}}));
        c.Fill(notes, Color::White());
    });
    b.Add("icon_sound", 64, 64, [](SpriteCanvas& c) {
        auto speaker = shapes::Polygon({{6, 24}, {18, 24}, {32, 10}, {32, 54}, {18, 40}, {6, 40}});
        auto right = shapes::Polygon({{30, 32}, {66, -4}, {66, 68}});
        auto waves = shapes::Union(shapes::Ring({30, 32}, 14, 5), shapes::Ring({30, 32}, 25, 5));
        c.Fill(shapes::Union(shapes::Grow(speaker, 0.5f), shapes::Intersection(waves, right)), Color::White());
    });
    b.Add("icon_retry", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        // A ring with a gap at the upper right, and an arrowhead going clockwise into it.
        auto gap = shapes::Polygon({centre, centre + Vec2{40 * std::cos(0.5f), 40 * std::sin(0.5f)}, centre + Vec2{30, 40},
                                    centre + Vec2{0, 40}});
        auto arc = shapes::Subtract(shapes::Ring(centre, 20, 7), gap);
        auto head = shapes::Polygon({{centre.x - 3, centre.y + 33}, {centre.x - 3, centre.y + 7}, {centre.x + 13, centre.y + 20}});
        c.Fill(shapes::Union(arc, head), Color::White());
    });
    b.Add("icon_garage", 64, 64, [](SpriteCanvas& c) {
        auto body = shapes::Polygon({{9, 6}, {55, 6}, {55, 34}, {32, 52}, {9, 34}});
        auto door = shapes::RoundedRect({18, 6}, {46, 31}, 2);
        auto roof = shapes::Polyline({{4, 33}, {32, 57}, {60, 33}}, 4);
        auto shape = shapes::Union(shapes::Subtract(body, door), roof);
        for (float y : {9.0f, 16.0f, 23.0f}) shape = shapes::Union(shape, shapes::RoundedRect({21, y}, {43, y + 4}, 1));
        c.Fill(shape, Color::White());
    });

    // The accessibility page's switches. Calm: a choppy wave settling into
    // still water (no shake, no flashing).
    b.Add("icon_calm", 64, 64, [](SpriteCanvas& c) {
        auto wave = [](float y, float amplitude) {
            std::vector<Vec2> points;
            for (int i = 0; i <= 16; ++i) {
                const float x = 8 + 3 * static_cast<float>(i);
                points.push_back({x, y + amplitude * std::sin(static_cast<float>(i) * kPi / 4)});
            }
            return points;
        };
        auto lines = shapes::Union(shapes::Polyline(wave(48, 7), 5), shapes::Polyline(wave(32, 3), 5));
        c.Fill(shapes::Union(lines, shapes::Segment({8, 16}, {56, 16}, 5)), Color::White());
    });
    // Colour-safe: a triangle, a disc and a square, the shapes that tell
    // apart what colour alone told.
    b.Add("icon_colour_safe", 64, 64, [](SpriteCanvas& c) {
        auto triangle = shapes::Polygon({{32, 60}, {15, 33}, {49, 33}});
        auto disc = shapes::Circle({17, 15}, 12);
        auto square = shapes::RoundedRect({36, 3}, {60, 27}, 2);
        c.Fill(shapes::Union(triangle, shapes::Union(disc, square)), Color::White());
    });
    // Rumble: a controller between two pairs of shaking arcs.
    b.Add("icon_rumble", 64, 64, [](SpriteCanvas& c) {
        auto body = shapes::Union(shapes::RoundedRect({16, 26}, {48, 44}, 8),
                                  shapes::Union(shapes::Circle({20, 27}, 8), shapes::Circle({44, 27}, 8)));
        auto cross = shapes::Union(shapes::RoundedRect({17, 33}, {27, 37}, 1), shapes::RoundedRect({20, 30}, {24, 40}, 1));
        auto buttons = shapes::Union(shapes::Circle({40, 37}, 2.6f), shapes::Circle({45, 32}, 2.6f));
        auto pad = shapes::Subtract(body, shapes::Union(cross, buttons));
        auto arcs = shapes::Union(shapes::Ring({32, 32}, 24, 4), shapes::Ring({32, 32}, 31, 4));
        auto sides = shapes::Union(shapes::Polygon({{32, 32}, {-4, 8}, {-4, 56}}), shapes::Polygon({{32, 32}, {68, 8}, {68, 56}}));
        c.Fill(shapes::Union(pad, shapes::Intersection(arcs, sides)), Color::White());
    });

    auto addSwitch = [&](std::string name, bool on) {
        b.Add(std::move(name), 104, 56, [on](SpriteCanvas& c) {
            auto track = shapes::RoundedRect({2, 2}, {102, 54}, 26);
            if (on)
                c.Fill(track, paints::VerticalGradient(2, Color::FromBytes(44, 160, 82), 54, Color::FromBytes(96, 214, 126)));
            else
                c.Fill(track, paints::VerticalGradient(2, Color::FromBytes(56, 64, 88), 54, Color::FromBytes(82, 92, 120)));
            c.Fill(shapes::Subtract(track, shapes::Grow(track, -2)), Color(0, 0, 0, 0.25f));
            const Vec2 knob{on ? 76.0f : 28.0f, 28};
            c.Fill(shapes::Circle(knob + Vec2{0, -2}, 21), Color(0, 0, 0, 0.3f));
            c.Fill(shapes::Circle(knob, 21),
                   paints::VerticalGradient(knob.y - 21, Color::FromBytes(214, 218, 228), knob.y + 21, Color::White()));
        });
    };
    addSwitch("switch_on", true);
    addSwitch("switch_off", false);
}


// ---- The run's display ----

// Angles of the speed dial's scale, in degrees counter-clockwise from the
// right: the needle points to 135 at a standstill and turns 2 degrees for
// each unit of speed, so the scale runs down to -45 at a speed of 90.
constexpr float kDialStartDegrees = 135;
constexpr float kDialEndDegrees = -45;
constexpr int kDialTicks = 18;          // steps between the scale's ends
constexpr int kDialRedTicks = 3;        // the last steps, in red
constexpr Color kDialFaceTop = Color::FromBytes(44, 60, 108);
constexpr Color kDialFaceBottom = Color::FromBytes(12, 18, 38);
constexpr Color kDialRim = Color::FromBytes(120, 150, 230);
constexpr Color kDialRed = Color::FromBytes(255, 80, 64);
constexpr Color kNitroLight = Color::FromBytes(255, 196, 70);
constexpr Color kNitroDark = Color::FromBytes(236, 92, 14);

Vec2 AtAngle(Vec2 centre, float degrees, float radius) {
    const float a = degrees * kPi / 180;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

void AddHudSprites(engine::SpriteAtlasBuilder& b) {
    // The speed dial's face: a glassy dark disc with a light rim and its scale.
    b.Add("hud_dial", 256, 256, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        c.Fill(shapes::Circle(centre, 127), Color(0.02f, 0.03f, 0.08f, 0.55f));
        c.Fill(shapes::Circle(centre, 122), paints::VerticalGradient(8, kDialFaceBottom, 248, kDialFaceTop));
        c.Fill(shapes::Ring(centre, 120, 2.5f), kDialRim.WithAlpha(0.7f));
        for (int i = 0; i <= kDialTicks; ++i) {
            const float t = static_cast<float>(i) / kDialTicks;
            const float angle = kDialStartDegrees + (kDialEndDegrees - kDialStartDegrees) * t;
            const bool major = i % 3 == 0;
            const float inner = major ? 64.0f : 72.0f;
            const Color color = i > kDialTicks - kDialRedTicks ? kDialRed : Color(1, 1, 1, major ? 0.95f : 0.6f);
            c.Fill(shapes::Segment(AtAngle(centre, angle, inner), AtAngle(centre, angle, 84), major ? 3.0f : 1.8f),
                   color);
        }
        // A soft gloss over the upper half.
        c.Fill(shapes::Intersection(shapes::Circle(centre, 118), shapes::Circle(centre + Vec2{-30, 90}, 110)),
               Color(1, 1, 1, 0.06f));
        // The gauges' tracks: the upper halves of the two rings, as the
        // display once drew them over the face as half-filled rings of
        // their own (one layer, not three, for a software renderer).
        const auto upperHalf = shapes::RoundedRect({0, centre.y}, c.Size(), 0);
        for (float ringPx : {dial_look::kNitroArcPx, dial_look::kComboArcPx}) {
            const float k = ringPx / dial_look::kDialPx;  // the ring's size in the face's pixels
            c.Fill(shapes::Intersection(
                       shapes::Ring(centre, dial_look::kRingRadius * k, dial_look::kRingThickness * k), upperHalf),
                   dial_look::kTrackColor);
        }
    });
    // A thin full ring; its radial fill draws the gauges' arcs.
    b.Add("hud_ring", 256, 256, [](SpriteCanvas& c) {
        c.Fill(shapes::Ring(c.Centre(), dial_look::kRingRadius, dial_look::kRingThickness), Color::White());
    });
    // The needle: a tapered blade with a lighter edge, its pivot at 14 % of its length.
    b.Add("hud_needle", 128, 16, [](SpriteCanvas& c) {
        c.Fill(shapes::Polygon({{0, 5}, {18, 2}, {124, 7}, {128, 8}, {124, 9}, {18, 14}, {0, 11}}),
               Color::FromBytes(255, 70, 54));
        c.Fill(shapes::Polygon({{18, 8}, {124, 8.6f}, {18, 13}}), Color(1, 0.75f, 0.7f, 0.6f));
    });
    // The hub over the needle's pivot.
    b.Add("hud_hub", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        c.Fill(shapes::Circle(centre, 30), Color::FromBytes(30, 36, 56));
        c.Fill(shapes::Circle(centre, 24), paints::VerticalGradient(8, Color::FromBytes(160, 170, 190), 56, Color::White()));
    });
    // The nitro button's face: a glowing orange disc with a bright rim.
    b.Add("hud_nitro_button", 128, 128, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        c.Fill(shapes::Circle(centre + Vec2{0, -3}, 61), Color(0, 0, 0, 0.35f));
        c.Fill(shapes::Circle(centre, 61), Color::FromBytes(255, 230, 150));
        c.Fill(shapes::Circle(centre, 56), paints::RadialGradient(centre + Vec2{-14, 20}, 80, kNitroLight, kNitroDark));
        c.Fill(shapes::Intersection(shapes::Circle(centre, 56), shapes::Circle(centre + Vec2{-10, 44}, 52)),
               Color(1, 1, 1, 0.18f));
    });
    // A flame for the nitro button.
    b.Add("icon_flame", 64, 64, [](SpriteCanvas& c) {
        auto outer = shapes::Union(shapes::Circle({32, 22}, 17),
                                   shapes::Polygon({{15.5f, 24}, {22, 44}, {30, 62}, {36, 46}, {44, 52}, {48.5f, 24}}));
        auto inner = shapes::Union(shapes::Circle({32, 19}, 9), shapes::Polygon({{23.5f, 20}, {31, 42}, {40.5f, 20}}));
        c.Fill(outer, Color::White());
        c.Fill(inner, Color::FromBytes(255, 206, 90));
    });
    // A chequered flag on a pole, for the checkpoints.
    b.Add("icon_flag", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::RoundedRect({8, 2}, {13, 62}, 2), Color::White());
        constexpr float kSquare = 9.5f;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                const Vec2 min{13 + column * kSquare, 30 + row * kSquare};
                const Color color = (row + column) % 2 ? Color(0.12f, 0.14f, 0.2f) : Color::White();
                c.Fill(shapes::RoundedRect(min, min + Vec2{kSquare, kSquare}, 0), color);
            }
    });
    // The player's marker on the race progress bar: a disc with a dark ring and a pointer below.
    b.Add("hud_player_marker", 64, 80, [](SpriteCanvas& c) {
        auto pin = shapes::Union(shapes::Circle({32, 48}, 28), shapes::Polygon({{14, 30}, {50, 30}, {32, 2}}));
        c.Fill(pin, Color::FromBytes(20, 26, 46));
        c.Fill(shapes::Circle({32, 48}, 21), Color::White());
        c.Fill(shapes::Circle({32, 48}, 12), Color::FromBytes(255, 150, 30));
    });
}

void AddLoadingSpritesTo(engine::SpriteAtlasBuilder& b) {
    // The loading view's logo: a road running into the distance under a flame.
    b.Add("logo_road", 256, 160, [](SpriteCanvas& c) {
        auto road = shapes::Polygon({{20, 0}, {236, 0}, {142, 120}, {114, 120}});
        c.Fill(road, paints::VerticalGradient(0, Color::FromBytes(58, 66, 92), 120, Color::FromBytes(100, 112, 150)));
        for (float side : {-1.0f, 1.0f})
            c.Fill(shapes::Polygon({{128 + side * 104, 0}, {128 + side * 92, 0}, {128 + side * 12, 120},
                                    {128 + side * 14, 120}}),
                   Color::White());
        for (int i = 0; i < 4; ++i) {
            const float y0 = 8 + i * 30.0f, y1 = y0 + 16 - i * 3.0f;
            const float w0 = 5 - i * 0.9f, w1 = w0 - 0.8f;
            c.Fill(shapes::Polygon({{128 - w0, y0}, {128 + w0, y0}, {128 + w1, y1}, {128 - w1, y1}}),
                   Color::FromBytes(255, 210, 70));
        }
        // The flame rising from the horizon.
        auto outer = shapes::Union(shapes::Circle({128, 128}, 22),
                                   shapes::Polygon({{106.5f, 130}, {116, 152}, {126, 160}, {134, 150}, {142, 158}, {149.5f, 130}}));
        c.Fill(outer, paints::VerticalGradient(106, kNitroDark, 160, kNitroLight));
        c.Fill(shapes::Union(shapes::Circle({128, 124}, 11), shapes::Polygon({{117.5f, 126}, {127, 148}, {138.5f, 126}})),
               Color::FromBytes(255, 236, 160));
    });
}

// ---- Tutorial windows ----

// A speech box: a rounded box with a rim in one of three tints.
void AddSpeechBox(engine::SpriteAtlasBuilder& b, std::string name, Color face, Color rim) {
    b.Add(
        std::move(name), 96, 96,
        [face, rim](SpriteCanvas& c) {
            auto outer = shapes::RoundedRect({1, 1}, {95, 95}, 26);
            c.Fill(outer, rim);
            c.Fill(shapes::Grow(outer, -4), face);
        },
        SpriteBorder::All(32));
}

// A keyboard key seen from above: a light cap on a darker base.
void AddKeyCap(engine::SpriteAtlasBuilder& b) {
    b.Add(
        "key_cap", 64, 64,
        [](SpriteCanvas& c) {
            c.Fill(shapes::RoundedRect({1, 1}, {63, 63}, 12), Color::FromBytes(150, 158, 176));
            c.Fill(shapes::RoundedRect({4, 8}, {60, 61}, 10),
                   paints::VerticalGradient(8, Color::FromBytes(222, 228, 240), 61, Color::FromBytes(252, 253, 255)));
        },
        SpriteBorder::All(20));
}

// The return key's bent arrow, drawn on a key cap like the arrows.
void AddEnterGlyph(engine::SpriteAtlasBuilder& b) {
    b.Add("key_enter", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::Union(shapes::Segment({46, 52}, {46, 28}, 4), shapes::Segment({46, 28}, {24, 28}, 4)),
               Color::White());
        c.Fill(shapes::Polygon({{10, 28}, {26, 42}, {26, 14}}), Color::White());
    });
}

// A finger tapping: a pointing hand, and the rings where its tip touches.
void AddFinger(engine::SpriteAtlasBuilder& b) {
    b.Add("hint_finger", 96, 128, [](SpriteCanvas& c) {
        const Color skin = Color::FromBytes(255, 214, 180);
        const Color line = Color::FromBytes(120, 70, 40);
        // The finger points up; its tip is near the top left.
        auto finger = shapes::Segment({34, 112}, {34, 60}, 11);
        auto palm = shapes::RoundedRect({22, 8}, {80, 66}, 20);
        auto knuckles = shapes::Union(shapes::Segment({54, 64}, {54, 52}, 10), shapes::Segment({70, 60}, {70, 48}, 9));
        auto hand = shapes::Union(shapes::Union(finger, palm), knuckles);
        hand = shapes::Union(hand, shapes::Segment({24, 40}, {10, 58}, 9));
        c.Fill(shapes::Grow(hand, 3), line);
        c.Fill(hand, skin);
        c.Fill(shapes::Circle({34, 114}, 5), Color::FromBytes(255, 238, 220));
    });
    b.Add("hint_tap", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        c.Fill(shapes::Ring(centre, 28, 3), Color(1, 1, 1, 0.7f));
        c.Fill(shapes::Ring(centre, 17, 3), Color::White());
    });
}

// A controller's direction pad with its right arm lit (turned for the
// other directions), and its green face button.
void AddPadPictures(engine::SpriteAtlasBuilder& b) {
    b.Add("pad_dpad", 96, 96, [](SpriteCanvas& c) {
        auto cross = shapes::Union(shapes::RoundedRect({32, 4}, {64, 92}, 8), shapes::RoundedRect({4, 32}, {92, 64}, 8));
        c.Fill(shapes::Grow(cross, 3), Color::FromBytes(200, 206, 220));
        c.Fill(cross, Color::FromBytes(40, 46, 62));
        c.Fill(shapes::RoundedRect({66, 34}, {90, 62}, 6), Color::FromBytes(255, 170, 40));
        c.Fill(shapes::Polygon({{72, 38}, {86, 48}, {72, 58}}), Color::White());
    });
    b.Add("pad_button", 64, 64, [](SpriteCanvas& c) {
        const Vec2 centre = c.Centre();
        c.Fill(shapes::Circle(centre, 30), Color::FromBytes(200, 206, 220));
        c.Fill(shapes::Circle(centre, 27),
               paints::VerticalGradient(4, Color::FromBytes(40, 150, 70), 60, Color::FromBytes(90, 210, 110)));
        // No letter: the lowest face button is the same place on every controller.
        c.Fill(shapes::Circle(centre, 9), Color(1, 1, 1, 0.85f));
    });
}

// The frame that marks a long control: a thick rounded outline.
void AddTutorialFrame(engine::SpriteAtlasBuilder& b) {
    b.Add(
        "tutorial_frame", 96, 96,
        [](SpriteCanvas& c) {
            auto outer = shapes::RoundedRect({2, 2}, {94, 94}, 30);
            c.Fill(shapes::Subtract(outer, shapes::Grow(outer, -12)), Color::White());
        },
        SpriteBorder::All(36));
}

void AddTutorialSprites(engine::SpriteAtlasBuilder& b) {
    AddTutorialFrame(b);
    AddSpeechBox(b, "caja", Color::FromBytes(255, 255, 255), Color::FromBytes(255, 170, 60));
    AddSpeechBox(b, "caja2", Color::FromBytes(255, 246, 214), Color::FromBytes(240, 140, 30));
    AddSpeechBox(b, "caja3", Color::FromBytes(232, 244, 255), Color::FromBytes(70, 140, 235));
    AddKeyCap(b);
    AddEnterGlyph(b);
    AddFinger(b);
    AddPadPictures(b);
}

}  // namespace

void AddLoadingSprites(engine::SpriteAtlasBuilder& builder) { AddLoadingSpritesTo(builder); }

void AddInterfaceSprites(engine::SpriteAtlasBuilder& builder) {
    AddWindowPanel(builder);
    AddCoin(builder);
    AddMedals(builder);
    AddSettingsIcons(builder);
    AddHudSprites(builder);
    AddTutorialSprites(builder);
    AddGarageSprites(builder);
    AddReplayIcons(builder);
}
