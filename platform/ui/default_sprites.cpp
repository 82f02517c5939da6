// The generic interface shapes, drawn with the sprite canvas.
#include "platform/ui/default_sprites.h"

#include <string>

#include "platform/ui/sprite_atlas.h"

namespace engine {

namespace {
// A rounded panel whose corners keep their size when sliced.
void AddPanel(SpriteAtlasBuilder& b, const std::string& name, float radius) {
    // The border takes radius + 2 on each side, so 12 pixels are left to stretch at any whole
    // radius: for 8, the size is 32 and 32 - 2 * 10 = 12.
    int size = static_cast<int>(radius) * 2 + 16;
    b.Add(
        name, size, size,
        [radius](SpriteCanvas& c) { c.Fill(shapes::RoundedRect({0, 0}, c.Size(), radius), Color::White()); },
        SpriteBorder::All(radius + 2));
}
}  // namespace

void AddDefaultSprites(SpriteAtlasBuilder& b) {
    b.Add(
        "white", 8, 8, [](SpriteCanvas& c) { c.Clear(Color::White()); }, SpriteBorder::All(3));
    AddPanel(b, "panel_r8", 8);
    AddPanel(b, "panel_r16", 16);
    AddPanel(b, "panel_r32", 32);
    b.Add(
        "panel_shaded_r16", 48, 48,
        [](SpriteCanvas& c) {
            // The y axis points up: the grey sits at 0, the bottom edge, and white at 48, the top.
            c.Fill(shapes::RoundedRect({0, 0}, c.Size(), 16),
                   paints::VerticalGradient(0, Color(0.78f, 0.78f, 0.8f), 48, Color::White()));
        },
        SpriteBorder::All(18));
    b.Add(
        "frame_r16", 48, 48,
        [](SpriteCanvas& c) {
            auto outer = shapes::RoundedRect({0, 0}, c.Size(), 16);
            // Cutting the same shape shrunk by 4 out of itself leaves an outline 4 pixels wide
            // that follows the rounded corners.
            c.Fill(shapes::Subtract(outer, shapes::Grow(outer, -4)), Color::White());
        },
        SpriteBorder::All(18));
    // The radius is half the height, which makes the ends full half circles. Only the 16 columns
    // between the side borders stretch.
    b.Add(
        "bar", 32, 16, [](SpriteCanvas& c) { c.Fill(shapes::RoundedRect({0, 0}, c.Size(), 8), Color::White()); },
        SpriteBorder{8, 8, 0, 0});
    b.Add("circle", 64, 64,
          [](SpriteCanvas& c) { c.Fill(shapes::Circle(c.Centre(), 31.5f), Color::White()); });
    b.Add("ring", 64, 64,
          [](SpriteCanvas& c) { c.Fill(shapes::Ring(c.Centre(), 27.5f, 8), Color::White()); });
    b.Add("glow", 64, 64, [](SpriteCanvas& c) {
        // The outer colour is white with zero alpha, not black, so the fade changes opacity alone
        // and the tint stays even.
        c.Fill(shapes::Circle(c.Centre(), 32),
               paints::RadialGradient(c.Centre(), 32, Color::White(), Color(1, 1, 1, 0)));
    });
    // Arrows: a solid head on a short shaft, pointing right; the left one mirrored.
    auto arrow = [](bool right) {
        // Captures by value, since the drawing function outlives this call's parameter.
        return [right](SpriteCanvas& c) {
            auto flip = [&](Vec2 p) { return right ? p : Vec2(64 - p.x, p.y); };
            auto head = shapes::Polygon({flip({30, 8}), flip({58, 32}), flip({30, 56})});
            // The left shaft is written out rather than flipped, because mirroring would swap its
            // lower and upper x: 8 to 34 becomes 64 - 34 = 30 to 64 - 8 = 56. It overlaps the head
            // by 4 pixels, so the union has no gap.
            auto shaft = right ? shapes::RoundedRect({8, 24}, {34, 40}, 3) : shapes::RoundedRect({30, 24}, {56, 40}, 3);
            c.Fill(shapes::Grow(shapes::Union(head, shaft), 0.5f), Color::White());
        };
    };
    b.Add("arrow_right", 64, 64, arrow(true));
    b.Add("arrow_left", 64, 64, arrow(false));
    b.Add("pause", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::Union(shapes::RoundedRect({14, 8}, {27, 56}, 3), shapes::RoundedRect({37, 8}, {50, 56}, 3)),
               Color::White());
    });
    b.Add("play", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::Grow(shapes::Polygon({{16, 8}, {56, 32}, {16, 56}}), 1), Color::White());
    });
    b.Add("check", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::Polyline({{10, 33}, {25, 17}, {54, 48}}, 5), Color::White());
    });
    b.Add("cross", 64, 64, [](SpriteCanvas& c) {
        c.Fill(shapes::Union(shapes::Segment({14, 14}, {50, 50}, 5), shapes::Segment({14, 50}, {50, 14}, 5)),
               Color::White());
    });
}

}  // namespace engine
