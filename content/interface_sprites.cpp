// The game's interface pictures, drawn with the sprite canvas.
#include "content/interface_sprites.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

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

}  // namespace

void AddInterfaceSprites(engine::SpriteAtlasBuilder& builder) {
    AddWindowPanel(builder);
    AddCoin(builder);
    AddMedals(builder);
    AddSettingsIcons(builder);
}
