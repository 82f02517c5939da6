// The garage's interface pictures; see garage_sprites.h.
#include "content/garage_sprites.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/sprite_atlas.h"

namespace {

using engine::Color;
using engine::SpriteBorder;
using engine::SpriteCanvas;
using engine::Vec2;
namespace shapes = engine::shapes;
namespace paints = engine::paints;

// Draws the garage's interface pictures from geometric shapes and registers them in a sprite atlas
// builder. AddGarageSprites calls one helper per group, and each helper adds sprites as a name, a
// pixel size and a painter function that gets the canvas. Painters combine shapes first and then
// fill them, and later fills cover earlier ones, so the order of the Fill calls is the layering.
// Coordinates are pixels with y pointing up. The painters keep what they need by value and share
// no state, but the names share one atlas and must stay distinct.
constexpr float kPi = 3.14159265f;

// Angles are in radians, from the right and counter-clockwise because y points up. Around {32, 32}
// with radius 20, an angle of kPi / 2 gives {32, 52}, straight above the centre.
Vec2 Polar(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

void AddIcons(engine::SpriteAtlasBuilder& b) {
    b.Add("icon_paint", 64, 64, [](SpriteCanvas& c) {
        // A spray can with a cloud of paint.
        auto can = shapes::RoundedRect({12, 4}, {34, 40}, 5);
        auto cap = shapes::RoundedRect({17, 40}, {29, 48}, 2);
        auto nozzle = shapes::RoundedRect({20, 48}, {30, 54}, 1.5f);
        auto shape = shapes::Union(shapes::Union(can, cap), nozzle);
        // Cuts a window out of the can as its label. All parts end up in one shape with a single
        // fill, so the icon stays one flat white that the sprite colour can tint.
        shape = shapes::Subtract(shape, shapes::RoundedRect({16, 16}, {30, 26}, 2));
        for (Vec2 dot : {Vec2{40, 52}, Vec2{48, 56}, Vec2{46, 46}, Vec2{55, 50}, Vec2{54, 40}, Vec2{42, 60}})
            shape = shapes::Union(shape, shapes::Circle(dot, 3.2f));
        c.Fill(shape, Color::White());
    });
    b.Add("icon_wheel", 64, 64, [](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        auto shape = shapes::Ring(o, 24, 7);
        shape = shapes::Union(shape, shapes::Circle(o, 6));
        for (int i = 0; i < 5; ++i) {
            // Starting at kPi / 2 points the first spoke straight up; the others follow every 72
            // degrees.
            const float a = kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
            shape = shapes::Union(shape, shapes::Segment(o, Polar(o, 20, a), 3.5f));
        }
        c.Fill(shape, Color::White());
    });
    b.Add("icon_upgrade", 64, 64, [](SpriteCanvas& c) {
        // Two chevrons pointing up.
        auto one = shapes::Polyline({{10, 26}, {32, 46}, {54, 26}}, 6);
        auto two = shapes::Polyline({{10, 8}, {32, 28}, {54, 8}}, 6);
        c.Fill(shapes::Union(one, shapes::Translate(two, {0, 0})), Color::White());
    });
    b.Add("icon_settings", 64, 64, [](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        auto gear = shapes::Circle(o, 20);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            // Each tooth starts at radius 16, inside the disc of radius 20, so that no gap opens
            // at its root, and ends at 27.
            gear = shapes::Union(gear, shapes::Segment(Polar(o, 16, a), Polar(o, 27, a), 5.5f));
        }
        c.Fill(shapes::Subtract(gear, shapes::Circle(o, 8.5f)), Color::White());
    });
    b.Add("icon_back", 64, 64, [](SpriteCanvas& c) {
        auto head = shapes::Polyline({{30, 12}, {10, 32}, {30, 52}}, 5.5f);
        auto shaft = shapes::Segment({12, 32}, {54, 32}, 5.5f);
        c.Fill(shapes::Union(head, shaft), Color::White());
    });
    b.Add("icon_info", 64, 64, [](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        auto ring = shapes::Ring(o, 26, 5);
        auto dot = shapes::Circle({32, 45}, 4.5f);
        auto stem = shapes::RoundedRect({28, 14}, {36, 37}, 2);
        c.Fill(shapes::Union(ring, shapes::Union(dot, stem)), Color::White());
    });
    b.Add("icon_lock", 64, 64, [](SpriteCanvas& c) {
        auto body = shapes::RoundedRect({12, 4}, {52, 36}, 6);
        // A ring's radius is measured to the middle of its band, so this one covers 11 to 17
        // pixels from its centre. Subtracting everything below y = 38 leaves the upper arch.
        auto shackle = shapes::Subtract(shapes::Ring({32, 38}, 14, 6), shapes::RoundedRect({0, 0}, {64, 38}, 0));
        // The legs continue the arch's ends at x = 15 to 21 and 43 to 49. They run from y = 30 to
        // 40 and so overlap both the arch and the body, whose top is at 36.
        auto legs = shapes::Union(shapes::RoundedRect({15, 30}, {21, 40}, 1), shapes::RoundedRect({43, 30}, {49, 40}, 1));
        auto hole = shapes::Union(shapes::Circle({32, 22}, 5), shapes::RoundedRect({30, 11}, {34, 22}, 1));
        c.Fill(shapes::Subtract(shapes::Union(body, shapes::Union(shackle, legs)), hole), Color::White());
    });
    b.Add("icon_speed", 64, 64, [](SpriteCanvas& c) {
        const Vec2 o{32, 24};
        // The cut at y = 20 lies a little below the pivot at 24, which leaves slightly more than a
        // half circle. The rectangle starts at -10 because the ring reaches down to -3.
        auto arc = shapes::Subtract(shapes::Ring(o, 24, 6), shapes::RoundedRect({0, -10}, {64, 20}, 0));
        // About 50 degrees from the right, so the needle points up and to the right, with its tip
        // near {44.7, 39.4}.
        auto needle = shapes::Segment(o, Polar(o, 20, kPi * 0.28f), 3.5f);
        c.Fill(shapes::Union(arc, shapes::Union(needle, shapes::Circle(o, 6))), Color::White());
    });
    b.Add("icon_handling", 64, 64, [](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        auto wheel = shapes::Ring(o, 24, 6);
        wheel = shapes::Union(wheel, shapes::Circle(o, 7));
        // Three spokes, to the left, to the right and down, make this read as a steering wheel and
        // not as the road wheel of icon_wheel.
        wheel = shapes::Union(wheel, shapes::Segment(o, Polar(o, 20, kPi), 4.5f));
        wheel = shapes::Union(wheel, shapes::Segment(o, Polar(o, 20, 0), 4.5f));
        wheel = shapes::Union(wheel, shapes::Segment(o, Polar(o, 20, -kPi / 2), 4.5f));
        c.Fill(wheel, Color::White());
    });
}

void AddSwatches(engine::SpriteAtlasBuilder& b) {
    b.Add("swatch", 96, 96, [](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        // The shadow is drawn first and 3 pixels lower, so only a crescent below the disc remains
        // visible. Being black, it keeps its colour when the sprite is tinted.
        c.Fill(shapes::Circle(o + Vec2{0, -3}, 40), Color(0, 0, 0, 0.35f));
        c.Fill(shapes::Circle(o, 40), Color::White());
    });
    b.Add("swatch_ring", 96, 96, [](SpriteCanvas& c) {
        // The band covers radius 42.5 to 47.5. That leaves a gap of 2.5 pixels around the swatch's
        // disc of radius 40 and still fits the canvas, whose half width is 48.
        c.Fill(shapes::Ring(c.Centre(), 45, 5), Color::White());
    });
}

// A rims design seen from the side: tyre, rim and the design's spokes.
void AddRimsPreview(engine::SpriteAtlasBuilder& b, int design) {
    // The design number is captured by value, so the painter does not depend on this function's
    // parameter still existing when it runs.
    b.Add("rims_" + std::to_string(design), 128, 128, [design](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        c.Fill(shapes::Circle(o, 60), Color::FromBytes(28, 30, 36));
        c.Fill(shapes::Ring(o, 52, 2), Color::FromBytes(60, 64, 72));
        const Color metal = Color::FromBytes(214, 220, 230);
        const Color dark = Color::FromBytes(120, 128, 140);
        // A metal disc of radius 44 with a dark one of radius 38 on top leaves a rim 6 pixels
        // wide. The spokes are drawn later over the dark inside.
        c.Fill(shapes::Circle(o, 44), paints::VerticalGradient(o.y - 44, dark, o.y + 44, metal));
        c.Fill(shapes::Circle(o, 38), Color::FromBytes(40, 44, 52));
        engine::Shape spokes = shapes::Circle(o, 9);
        // Adds evenly spaced spokes to the hub shape; the offset is the angle of the first one.
        // They start at radius 6, inside the hub of radius 9, and end at 39, just over the rim's
        // inner edge at 38, so they join at both ends.
        auto spokeRing = [&](int count, float width, float offset) {
            for (int i = 0; i < count; ++i) {
                const float a = offset + static_cast<float>(i) * 2 * kPi / static_cast<float>(count);
                spokes = shapes::Union(spokes, shapes::Segment(Polar(o, 6, a), Polar(o, 39, a), width));
            }
        };
        switch (design) {
            case 1: spokeRing(5, 7, kPi / 2); break;                       // five spokes
            case 2: spokes = shapes::Union(spokes, shapes::Ring(o, 24, 12)); break;  // dish
            case 3: spokeRing(10, 3, 0); break;                            // multi spoke
            // Two sets of five, turned 0.14 to either side. The centre lines of a pair are about
            // 1.7 pixels apart at radius 6 and 10.9 at radius 39, so they merge at the hub and
            // part towards the rim.
            case 4: spokeRing(5, 3, kPi / 2 - 0.14f); spokeRing(5, 3, kPi / 2 + 0.14f); break;  // split spokes
            case 5: spokeRing(8, 2.2f, 0); spokes = shapes::Union(spokes, shapes::Ring(o, 22, 2.5f)); break;  // mesh
            case 6:
                for (int i = 0; i < 12; ++i) {  // turbine blades
                    const float a = static_cast<float>(i) * kPi / 6;
                    // The outer edge is turned further than the inner one, which slants the blade.
                    // Blades repeat every 0.52 radians and are 0.2 wide at the outside, so dark
                    // gaps remain between them. The inner corners at radius 8 lie within the hub.
                    spokes = shapes::Union(spokes, shapes::Polygon({Polar(o, 8, a), Polar(o, 38, a + 0.35f),
                                                                    Polar(o, 38, a + 0.55f), Polar(o, 8, a + 0.3f)}));
                }
                break;
            case 7:  // steel wheel: a disc with round holes
                // Replaces the hub shape instead of adding to it, because the holes are cut from
                // one full disc.
                spokes = shapes::Circle(o, 36);
                for (int i = 0; i < 6; ++i)
                    spokes = shapes::Subtract(spokes, shapes::Circle(Polar(o, 24, static_cast<float>(i) * kPi / 3), 5));
                break;
            case 8: spokeRing(3, 9, kPi / 2); break;                       // three spokes
            case 9: spokeRing(6, 5, 0); spokes = shapes::Union(spokes, shapes::Ring(o, 33, 6)); break;  // deep dish
            // Design 10 lands here, and so would any number without a case of its own. Each stem
            // forks at radius 22 into two arms that end 0.25 radians to either side.
            default:  // Y spokes
                for (int i = 0; i < 5; ++i) {
                    const float a = kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
                    const Vec2 fork = Polar(o, 22, a);
                    spokes = shapes::Union(spokes, shapes::Segment(o, fork, 4));
                    spokes = shapes::Union(spokes, shapes::Segment(fork, Polar(o, 39, a - 0.25f), 3));
                    spokes = shapes::Union(spokes, shapes::Segment(fork, Polar(o, 39, a + 0.25f), 3));
                }
                break;
        }
        // Clipping to radius 40 keeps spoke ends from running over the whole rim. The gradient is
        // dark at the bottom and bright at the top, as on the rim.
        c.Fill(shapes::Intersection(spokes, shapes::Circle(o, 40)),
               paints::VerticalGradient(o.y - 40, dark, o.y + 40, metal));
        c.Fill(shapes::Circle(o, 6), Color::FromBytes(70, 76, 88));
    });
}

void AddUpgradeCells(engine::SpriteAtlasBuilder& b) {
    b.Add("upgr_1", 24, 40, [](SpriteCanvas& c) {
        // This cell and upgr_2 use the same outline, so one can replace the other in a row without
        // a shift; upgr_3 is 2 pixels smaller on each side.
        auto cell = shapes::RoundedRect({2, 2}, {22, 38}, 5);
        c.Fill(cell, paints::VerticalGradient(2, Color::FromBytes(255, 140, 20), 38, Color::FromBytes(255, 214, 90)));
        c.Fill(shapes::Outline(cell, 1.5f), Color::FromBytes(255, 240, 190, 200));
    });
    b.Add("upgr_2", 24, 40, [](SpriteCanvas& c) {
        auto cell = shapes::RoundedRect({2, 2}, {22, 38}, 5);
        c.Fill(cell, Color::FromBytes(70, 86, 130, 200));
        c.Fill(shapes::Outline(cell, 2), Color::FromBytes(150, 175, 235));
    });
    b.Add("upgr_3", 24, 40, [](SpriteCanvas& c) {
        c.Fill(shapes::RoundedRect({4, 4}, {20, 36}, 4), Color::FromBytes(40, 46, 64, 150));
    });
}

void AddPlaceBadges(engine::SpriteAtlasBuilder& b) {
    struct Badge {
        const char* name;
        Color dark, light;
        int digits;  // 1 to 3, or 0 for "no podium yet"
    };
    const Badge badges[] = {
        {"1", Color::FromBytes(196, 130, 10), Color::FromBytes(255, 222, 90), 1},
        {"2", Color::FromBytes(130, 138, 150), Color::FromBytes(232, 236, 242), 2},
        {"3", Color::FromBytes(150, 84, 38), Color::FromBytes(232, 160, 100), 3},
        {"4", Color::FromBytes(60, 68, 92), Color::FromBytes(104, 116, 150), 0},
    };
    for (const Badge& badge : badges) {
        // Copies the badge into the painter, since the table is a local array that ends with this
        // function.
        b.Add(badge.name, 64, 64, [badge](SpriteCanvas& c) {
            const Vec2 o = c.Centre();
            c.Fill(shapes::Circle(o, 30), badge.dark);
            // Raised by 1 pixel, so the dark edge is 5 pixels wide at the bottom and 3 at the top.
            c.Fill(shapes::Circle(o + Vec2{0, 1}, 26), paints::VerticalGradient(6, badge.dark, 58, badge.light));
            // Tally bars for the place: one, two or three; a dash for none.
            const Color mark = Color::FromBytes(255, 255, 255, 235);
            if (badge.digits == 0) {
                c.Fill(shapes::RoundedRect({20, 29}, {44, 35}, 3), mark);
                return;
            }
            const float width = 6, gap = 5;
            // Centres the group of bars: three bars take 3 * 6 + 2 * 5 = 28 pixels and start at x
            // = 18, 29 and 40, while a single bar starts at 29.
            const float total = static_cast<float>(badge.digits) * width + static_cast<float>(badge.digits - 1) * gap;
            for (int i = 0; i < badge.digits; ++i) {
                const float x = o.x - total / 2 + static_cast<float>(i) * (width + gap);
                c.Fill(shapes::RoundedRect({x, 18}, {x + width, 46}, 2.5f), mark);
            }
        });
    }
}

// The police chase's badge: a flashing light bar's dome, red and blue, on a
// dark base, with light rays (the size of the medals, 160 × 200).
void AddChaseBadge(engine::SpriteAtlasBuilder& b) {
    b.Add("badge_chase", 160, 200, [](SpriteCanvas& c) {
        const Vec2 o{80, 62};
        const float r = 60;
        for (int i = 0; i < 9; ++i) {
            // Spreads nine rays evenly from 0.12 to 0.88 of a half turn. The angle is mirrored
            // when drawing (kPi - a), so i = 0 is at the left: rays 0 to 3 are red, ray 4 points
            // straight up in white and 5 to 8 are blue, matching the halves of the dome.
            const float a = kPi * 0.12f + static_cast<float>(i) * kPi * 0.76f / 8;
            const Color ray = i < 4 ? Color::FromBytes(255, 110, 110, 150)
                              : i == 4 ? Color::FromBytes(255, 255, 255, 150)
                                       : Color::FromBytes(110, 170, 255, 150);
            c.Fill(shapes::Segment(Polar(o, r + 12, kPi - a), Polar(o, r + 34, kPi - a), 5), ray);
        }
        // Keeps the upper half of the circle. It is then filled in two parts that meet at x = 80,
        // each with its own gradient.
        auto dome = shapes::Intersection(shapes::Circle(o, r), shapes::RoundedRect({0, o.y}, {160, 200}, 0));
        c.Fill(shapes::Intersection(dome, shapes::RoundedRect({0, 0}, {80, 200}, 0)),
               paints::VerticalGradient(o.y, Color::FromBytes(170, 20, 30), o.y + r, Color::FromBytes(255, 96, 96)));
        c.Fill(shapes::Intersection(dome, shapes::RoundedRect({80, 0}, {160, 200}, 0)),
               paints::VerticalGradient(o.y, Color::FromBytes(20, 60, 180), o.y + r, Color::FromBytes(110, 176, 255)));
        c.Fill(shapes::Circle(o + Vec2{-22, 32}, 11), Color(1, 1, 1, 0.5f));
        // Drawn after the dome and reaching 2 pixels above its flat edge, so the base covers the
        // seam.
        c.Fill(shapes::RoundedRect({8, o.y - 30}, {152, o.y + 2}, 10), Color::FromBytes(36, 40, 52));
        c.Fill(shapes::RoundedRect({13, o.y - 25}, {147, o.y - 3}, 8), Color::FromBytes(74, 80, 98));
    });
}

void AddFocusAndSaving(engine::SpriteAtlasBuilder& b) {
    b.Add(
        "focus_ring", 64, 64,
        [](SpriteCanvas& c) {
            // The rounded corners end 20 pixels from the canvas edge (2 + 18), inside the border
            // of 22. Slicing therefore stretches only straight pieces of the frame; a larger
            // corner radius needs a larger border.
            auto frame = shapes::RoundedRect({2, 2}, {62, 62}, 18);
            c.Fill(shapes::Subtract(frame, shapes::Grow(frame, -5)), Color::White());
        },
        SpriteBorder::All(22));
    b.Add("saving", 64, 64, [](SpriteCanvas& c) {
        const Vec2 o = c.Centre();
        for (int i = 0; i < 8; ++i) {
            // The angle falls with i, so the dots run clockwise from the top while they shrink and
            // fade: the first has radius 5.5 and full opacity, the last about 3.05 and 0.23.
            const float a = kPi / 2 - static_cast<float>(i) * kPi / 4;
            const float fade = 1.0f - static_cast<float>(i) * 0.11f;
            c.Fill(shapes::Circle(Polar(o, 22, a), 5.5f - static_cast<float>(i) * 0.35f), Color(1, 1, 1, fade));
        }
    });
    b.Add("turntable_glow", 256, 256, [](SpriteCanvas& c) {
        // The gradient reaches zero opacity at radius 127, the same as the circle's, so the pool
        // has no visible edge. The colour stays white all the way and only the opacity falls.
        c.Fill(shapes::Circle(c.Centre(), 127),
               paints::RadialGradient(c.Centre(), 127, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)));
    });
}

}  // namespace

void AddGarageSprites(engine::SpriteAtlasBuilder& builder) {
    AddIcons(builder);
    AddSwatches(builder);
    // Counts from 1 to 10 inclusive, as the number becomes part of the sprite name. Raising the
    // limit without a new case in AddRimsPreview would repeat the Y spokes.
    for (int design = 1; design <= 10; ++design) AddRimsPreview(builder, design);
    AddUpgradeCells(builder);
    AddPlaceBadges(builder);
    AddChaseBadge(builder);
    AddFocusAndSaving(builder);
}
