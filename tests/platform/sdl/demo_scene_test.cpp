// The demo scene in a real window: the host runs it in capture mode, and
// the last frame (the one written to the PNG) is checked against the
// demo's layout: a picture with content, every letter of the title drawn
// inside its panel, the bar filled to 40 % of its width, the toggle's mark.
#include "content/demo_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/ui/ui.h"

#include "platform/gl/gl_renderer.h"
#include "platform/sdl/desktop_host.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 450;

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    Picture(std::vector<std::uint8_t> rgba, int w, int h) : rgba_(std::move(rgba)), w_(w), h_(h) {}
    // Pixels with the origin at the lower-left corner, as the engine counts them.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Screen pixel of a layout point (pixels from the screen centre).
    static int X(float layoutX) { return static_cast<int>(kWidth / 2 + layoutX); }
    static int Y(float layoutY) { return static_cast<int>(kHeight / 2 + layoutY); }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    std::vector<std::uint8_t> rgba_;
    int w_, h_;
};

bool IsTextWhite(Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; }
bool IsBarFill(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 180 && c.b < 90; }
bool IsCheckGreen(Rgb c) { return c.g > 120 && c.r < 120 && c.b < 130; }

TEST(DemoSceneWindow, ScreenshotShowsTheDemoAsLaidOut) {
    const std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) / "nitrolanes_demo_scene.png";
    std::filesystem::remove(shot);
    engine::Log log;
    log.SetEcho(false);
    engine::DesktopOptions options;
    options.rendererFactory = [] { return engine::CreateGlRenderer(); };
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.audio = false;
    options.vsync = false;
    options.screenshotPath = shot.string();
    options.frames = 3;
    std::vector<std::uint8_t> last;
    int w = 0, h = 0;
    options.onFrameDrawn = [&](engine::DesktopHost& host, engine::Scene&) { ASSERT_TRUE(host.ReadFrame(last, w, h)); };

    engine::DesktopHost host(options, log);
    ASSERT_TRUE(host.Open()) << (log.Lines().empty() ? "" : log.Lines().back().text);
    {
        engine::Scene scene(host.Services());
        scene.GetLog().SetEcho(false);
        DemoScene demo = BuildDemoScene(scene);
        ASSERT_EQ(host.Run(scene), 0);
        ASSERT_TRUE(std::filesystem::exists(shot));
        std::printf("[ image    ] %s\n", shot.c_str());
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        const Picture pic(last, w, h);

        // Not one flat colour: sky, verges, road, cars and the interface.
        std::set<int> colours;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                const Rgb c = pic.At(x, y);
                colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        EXPECT_GT(colours.size(), 40u);

        // Every letter of the title, "ß", "Ñ", "ú" and "Ç" included, is drawn
        // where the layout puts it, and the panel around it has no stray text.
        const engine::TextLayout& layout = demo.text->Layout();
        ASSERT_EQ(layout.glyphs.size(), 13u) << "15 code points, two of them spaces";
        const float ox = DemoLayout::kPanelCenter.x, oy = DemoLayout::kPanelCenter.y;
        float textLeft = 1e9f, textRight = -1e9f;
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            const auto& g = layout.glyphs[i];
            textLeft = std::min(textLeft, g.min.x);
            textRight = std::max(textRight, g.max.x);
            const int x0 = Picture::X(ox + g.min.x), x1 = Picture::X(ox + g.max.x);
            const int y0 = Picture::Y(oy + g.min.y), y1 = Picture::Y(oy + g.max.y);
            const int area = std::max(1, (x1 - x0) * (y1 - y0));
            const int lit = pic.Count(x0, y0, x1, y1, IsTextWhite);
            EXPECT_GT(lit * 100 / area, 8) << "glyph " << i << " has too few text pixels (" << lit << " of " << area << ")";
        }
        const int panelLeft = Picture::X(DemoLayout::kPanelCenter.x - DemoLayout::kPanelSize.x / 2);
        const int panelBottom = Picture::Y(DemoLayout::kPanelCenter.y - DemoLayout::kPanelSize.y / 2);
        const int panelTop = Picture::Y(DemoLayout::kPanelCenter.y + DemoLayout::kPanelSize.y / 2);
        EXPECT_EQ(pic.Count(panelLeft + 12, panelBottom + 12, Picture::X(ox + textLeft) - 6, panelTop - 12, IsTextWhite), 0)
            << "the panel left of the text is clear";
        EXPECT_EQ(pic.Count(Picture::X(ox + textRight) + 6, panelBottom + 12,
                            Picture::X(DemoLayout::kPanelCenter.x + DemoLayout::kPanelSize.x / 2) - 12, panelTop - 12,
                            IsTextWhite),
                  0)
            << "the panel right of the text is clear";

        // The clipped bar covers 40 % of its width, from the left.
        const int barLeft = Picture::X(DemoLayout::kBarCenter.x - DemoLayout::kBarSize.x / 2);
        const int barWidth = static_cast<int>(DemoLayout::kBarSize.x);
        const int barRow = Picture::Y(DemoLayout::kBarCenter.y);
        int filled = 0, firstFilled = -1, lastFilled = -1;
        for (int x = barLeft - 4; x < barLeft + barWidth + 4; ++x)
            if (IsBarFill(pic.At(x, barRow))) {
                ++filled;
                if (firstFilled < 0) firstFilled = x;
                lastFilled = x;
            }
        EXPECT_NEAR(static_cast<float>(filled) / barWidth, DemoLayout::kBarFill, 0.015f);
        EXPECT_NEAR(firstFilled, barLeft, 2) << "the fill starts at the bar's left end";
        EXPECT_EQ(lastFilled - firstFilled + 1, filled) << "the fill is one run";

        // The toggle is on: its check mark shows.
        const int tx = Picture::X(DemoLayout::kToggleCenter.x), ty = Picture::Y(DemoLayout::kToggleCenter.y);
        EXPECT_GT(pic.Count(tx - 18, ty - 18, tx + 18, ty + 18, IsCheckGreen), 40);
        EXPECT_TRUE(demo.toggle->IsOn());
    }
}

}  // namespace
