// Writes the game's desktop icons at build time: OUTDIR/hicolor/NxN/apps/nitrolanes.png
// for every size that desktop icon themes look for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/app_icon.h"
#include "platform/image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nitrolanes_icons OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const engine::SpriteCanvas canvas = nitro::DrawAppIcon(size);
        std::vector<std::uint8_t> rgba;
        rgba.reserve(static_cast<std::size_t>(size) * size * 4);
        // The canvas is y-up, rows from the bottom, as the PNG writer takes them.
        for (const engine::Color& c : canvas.Pixels())
            for (float v : {c.r, c.g, c.b, c.a})
                rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
        const std::filesystem::path dir = out / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "nitrolanes.png").string();
        if (ec || !engine::WritePng(file, size, size, rgba)) {
            std::fprintf(stderr, "nitrolanes_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
