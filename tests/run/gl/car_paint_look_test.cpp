// The run as the GL renderer draws it: a white and a pale player's car keep
// their shading under the run's strong light at every graphics quality
// level, instead of burning out to a flat white silhouette.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/X.h"
#include "bench/gl/bench_context.h"
#include "bench/run/crowded_run.h"
#include "platform/gl/gl_renderer.h"
#include "platform/render.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

namespace {

struct Level {
    const char* name;
    const char* device;  // the quality rules map this name to the level
};
constexpr Level kLevels[] = {{"high", "llvmpipe"}, {"low", "Adreno (TM) 308"}, {"low_no_cube", "Mali-400 MP"}};

struct Paint {
    const char* name;
    engine::Color color;
};
const Paint kPaints[] = {{"white", engine::Color(1, 1, 1, 1)},
                         {"pale blue", engine::Color::FromBytes(205, 222, 240)},
                         {"pale yellow", engine::Color::FromBytes(245, 235, 190)}};

// The car body's rectangle on screen, from its renderer's bounds.
struct Rect {
    int x0, y0, x1, y1;
};
Rect OnScreen(const engine::Camera& camera, const engine::MeshRenderer& body, int width, int height) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const engine::Vec3 lo = body.mesh->BoundsMin(), hi = body.mesh->BoundsMax();
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const engine::Vec3 s = camera.WorldToScreenPoint(body.GetTransform().TransformPoint(local));
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    // The middle of it: the body's own pixels, little road.
    const float w = x1 - x0, h = y1 - y0;
    return {std::clamp(static_cast<int>(x0 + 0.2f * w), 0, width - 1), std::clamp(static_cast<int>(y0 + 0.2f * h), 0, height - 1),
            std::clamp(static_cast<int>(x1 - 0.2f * w), 0, width - 1), std::clamp(static_cast<int>(y1 - 0.2f * h), 0, height - 1)};
}

TEST(CarPaintLook, WhiteAndPaleCarsKeepTheirShadingAtEveryQualityLevel) {
    engine::OffscreenGlContext* context = bench::SharedGlContext();
    ASSERT_NE(context, nullptr) << "no offscreen GL context";
    context->MakeCurrent();
    for (const Level& level : kLevels) {
        for (const Paint& paint : kPaints) {
            SCOPED_TRACE(std::string(level.name) + " " + paint.name);
            auto renderer = engine::CreateGlRenderer({context->Framebuffer(), false});
            engine::GlRenderer* gl = renderer.get();
            bench::CrowdedRunOptions options;
            options.renderer = std::move(renderer);
            options.screenWidth = bench::kFrameWidth;
            options.screenHeight = bench::kFrameHeight;
            options.graphicsDeviceName = level.device;
            options.trafficCars = 0;
            bench::CrowdedRun run(std::move(options));
            Game& game = run.GetGame();
            X& x = run.Manager();
            x.playerCars[x.carSelected].colorBody = paint.color;
            game.carScript->SetMaterials();
            for (int i = 0; i < 30; ++i) run.Frame();
            context->Finish();
            ASSERT_NE(game.carScript->body, nullptr);
            const Rect r = OnScreen(*game.gameCamera, *game.carScript->body, bench::kFrameWidth, bench::kFrameHeight);
            std::vector<std::uint8_t> rgba;
            ASSERT_TRUE(gl->ReadPixels(r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1, rgba));
            const std::size_t pixels = rgba.size() / 4;
            ASSERT_GT(pixels, 1000u);
            std::size_t burnt = 0;
            int brightest = 0, darkest = 255;
            for (std::size_t i = 0; i < pixels; ++i) {
                const int lo = std::min({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
                const int hi = std::max({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]});
                if (lo >= 250) ++burnt;
                brightest = std::max(brightest, hi);
                darkest = std::min(darkest, hi);
            }
            // A few highlights and the number plate may be white; the lit
            // faces of the body are not.
            EXPECT_LT(static_cast<double>(burnt) / static_cast<double>(pixels), 0.04)
                << burnt << " of " << pixels << " pixels burnt out";
            // The faces still differ: the lit top and the back in its shade.
            EXPECT_GT(brightest - darkest, 40);
        }
    }
}

}  // namespace
