// Sprite atlas: shelf packing, drawing each sprite through its painter, and
// lookups by name.
#include "platform/ui/sprite_atlas.h"

#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace engine {

const SpriteDef* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [name, def] : sprites_) names.push_back(name);
    return names;
}

std::shared_ptr<Material> MakeUIMaterial(std::string name, std::shared_ptr<const Texture> texture) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->shader = ShaderRole::UnlitTransparent;
    m->mainTexture = std::move(texture);
    m->cullBack = false;
    m->depthWrite = false;
    m->receivesFog = false;
    return m;
}

void SpriteAtlasBuilder::Add(std::string name, int width, int height, Painter paint, SpriteBorder border) {
    Entry e{std::move(name), std::max(1, width), std::max(1, height), std::move(paint), border};
    for (Entry& existing : entries_)
        if (existing.name == e.name) {
            existing = std::move(e);
            return;
        }
    entries_.push_back(std::move(e));
}

bool SpriteAtlasBuilder::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

namespace {
struct Placement {
    std::size_t entry;
    int x, y;
    bool placed = false;
};

// Shelf packing, tallest first, into rows of `width`; returns the height used.
int PackShelves(const std::vector<std::size_t>& order, const auto& entries, int width, int padding, int maxHeight,
                std::vector<Placement>& out) {
    out.clear();
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        int w = entries[i].width + 2 * padding, h = entries[i].height + 2 * padding;
        if (w > width) {
            out.push_back({i, 0, 0, false});
            continue;
        }
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (y + h > maxHeight) {
            out.push_back({i, 0, 0, false});
            continue;
        }
        out.push_back({i, x, y, true});
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds half away from zero like std::lround, without its library call: the
// atlas converts millions of channels at start-up. The value is 0..255, so
// truncation is the floor and the fraction is exact.
std::uint8_t ToByte(float v) {
    float scaled = Clamp01(v) * 255.0f;
    if (!(scaled > 0.0f)) return 0;  // zero, and a NaN from a broken paint
    int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(whole + (scaled - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Counts of texels with any alpha over a region of the atlas, by prefix
// sums, so that any rectangle is asked about at once.
class AlphaCounts {
public:
    AlphaCounts(const Texture& t, int x0, int y0, int x1, int y1)
        : x0_(std::max(0, x0)), y0_(std::max(0, y0)), x1_(std::min(t.width, x1)), y1_(std::min(t.height, y1)) {
        const int w = x1_ - x0_, h = y1_ - y0_;
        sums_.assign(static_cast<std::size_t>(w + 1) * (h + 1), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t texel = static_cast<std::size_t>(y + y0_) * t.width + (x + x0_);
                const int shows = t.rgba[texel * 4 + 3] != 0 ? 1 : 0;
                At(x + 1, y + 1) = shows + At(x, y + 1) + At(x + 1, y) - At(x, y);
            }
    }
    // Whether any texel of the atlas rectangle [x0, x1) × [y0, y1) shows.
    bool Any(int x0, int y0, int x1, int y1) const {
        x0 = std::clamp(x0, x0_, x1_) - x0_, x1 = std::clamp(x1, x0_, x1_) - x0_;
        y0 = std::clamp(y0, y0_, y1_) - y0_, y1 = std::clamp(y1, y0_, y1_) - y0_;
        if (x1 <= x0 || y1 <= y0) return false;
        return At(x1, y1) - At(x0, y1) - At(x1, y0) + At(x0, y0) > 0;
    }

private:
    int& At(int x, int y) { return sums_[static_cast<std::size_t>(y) * (x1_ - x0_ + 1) + x]; }
    int At(int x, int y) const { return sums_[static_cast<std::size_t>(y) * (x1_ - x0_ + 1) + x]; }
    int x0_, y0_, x1_, y1_;
    std::vector<int> sums_;
};

// The coverage of the sprite at `rect` of the finished atlas texture.
std::shared_ptr<SpriteCoverage> MeasureCoverage(const Texture& t, const PixelRect& rect) {
    constexpr int kMaxMargin = SpriteCoverage::kMarginTexels.back();
    const AlphaCounts counts(t, rect.x - kMaxMargin, rect.y - kMaxMargin, rect.x + rect.width + kMaxMargin,
                             rect.y + rect.height + kMaxMargin);
    // Whether the sprite's texels [x0, x1) × [y0, y1), grown by the margin, show anything.
    auto shows = [&](int x0, int y0, int x1, int y1, int margin) {
        return counts.Any(rect.x + x0 - margin, rect.y + y0 - margin, rect.x + x1 + margin, rect.y + y1 + margin);
    };
    auto coverage = std::make_shared<SpriteCoverage>();
    // Cells of a 32nd of the sprite's shorter side, 2 to 8 texels: finer
    // cells leave out more, at the price of more triangles.
    const int cell = std::clamp(std::min(rect.width, rect.height) / 32, 2, 8);
    const int columns = (rect.width + cell - 1) / cell, rows = (rect.height + cell - 1) / cell;
    std::vector<bool> kept(static_cast<std::size_t>(columns) * rows);
    for (int level = 0; level < SpriteCoverage::kLevels; ++level) {
        const int margin = SpriteCoverage::kMarginTexels[level];
        bool trims = false;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const bool k = shows(column * cell, row * cell, std::min(rect.width, (column + 1) * cell),
                                     std::min(rect.height, (row + 1) * cell), margin);
                kept[static_cast<std::size_t>(row) * columns + column] = k;
                trims |= !k;
            }
        // Runs of kept cells along each row; a run that repeats the one
        // below it grows that rectangle upwards.
        std::vector<SpriteCoverage::TexelRect>& rects = coverage->rects[level];
        std::size_t rowBegin = 0;  // first rectangle that may still grow
        for (int row = 0; row < rows; ++row) {
            const int y0 = row * cell, y1 = std::min(rect.height, (row + 1) * cell);
            const std::size_t rowEnd = rects.size();
            std::size_t grown = rowBegin;
            std::vector<SpriteCoverage::TexelRect> added;
            for (int column = 0; column < columns;) {
                if (!kept[static_cast<std::size_t>(row) * columns + column]) {
                    ++column;
                    continue;
                }
                int end = column;
                while (end < columns && kept[static_cast<std::size_t>(row) * columns + end]) ++end;
                const int x0 = column * cell, x1 = std::min(rect.width, end * cell);
                bool extended = false;
                for (std::size_t i = grown; i < rowEnd; ++i)
                    if (rects[i].y1 == y0 && rects[i].x0 == x0 && rects[i].x1 == x1) {
                        rects[i].y1 = y1;
                        extended = true;
                        break;
                    }
                if (!extended) added.push_back({x0, y0, x1, y1});
                column = end;
            }
            // Rectangles that did not reach this row stop growing.
            std::vector<SpriteCoverage::TexelRect> stopped, growing;
            for (std::size_t i = rowBegin; i < rowEnd; ++i) (rects[i].y1 == y1 ? growing : stopped).push_back(rects[i]);
            rects.resize(rowBegin);
            rects.insert(rects.end(), stopped.begin(), stopped.end());
            rowBegin = rects.size();
            rects.insert(rects.end(), growing.begin(), growing.end());
            rects.insert(rects.end(), added.begin(), added.end());
        }
        coverage->trims[level] = trims;
    }
    return coverage;
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlasBuilder::Build(std::string name, std::vector<std::string>* skipped) const {
    std::vector<std::size_t> order(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return entries_[a].height > entries_[b].height; });

    // The smallest square-ish power-of-two width that holds everything; the
    // height is only what the shelves use (rounded up to 16 rows), not the
    // next power of two, which left the interface atlas nearly half empty.
    std::vector<Placement> placements;
    int width = 64, height = 64, used = 0;
    for (width = 64;; width *= 2) {
        used = PackShelves(order, entries_, width, padding, maxTextureSize, placements);
        bool all = std::all_of(placements.begin(), placements.end(), [](const Placement& p) { return p.placed; });
        height = NextPowerOfTwo(std::max(used, 1));
        if ((all && height <= width) || width >= maxTextureSize) break;
    }
    height = std::min((std::max(used, 1) + 15) / 16 * 16, maxTextureSize);

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name_ = name;
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->repeat = false;
    texture->smooth = true;
    texture->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);

    for (const Placement& p : placements) {
        const Entry& e = entries_[p.entry];
        if (!p.placed) {
            if (skipped) skipped->push_back(e.name);
            continue;
        }
        SpriteCanvas canvas(e.width, e.height);
        if (e.paint) e.paint(canvas);
        int ox = p.x + padding, oy = p.y + padding;
        // Copy with the edge pixels repeated into the padding.
        for (int y = -padding; y < e.height + padding; ++y)
            for (int x = -padding; x < e.width + padding; ++x) {
                Color c = canvas.Get(std::clamp(x, 0, e.width - 1), std::clamp(y, 0, e.height - 1));
                std::uint8_t* px = &texture->rgba[(static_cast<std::size_t>(oy + y) * width + (ox + x)) * 4];
                px[0] = ToByte(c.r), px[1] = ToByte(c.g), px[2] = ToByte(c.b), px[3] = ToByte(c.a);
            }
        SpriteDef def;
        def.name = e.name;
        def.rect = {ox, oy, e.width, e.height};
        def.border = e.border;
        def.uvMin = {static_cast<float>(ox) / width, static_cast<float>(oy) / height};
        def.uvMax = {static_cast<float>(ox + e.width) / width, static_cast<float>(oy + e.height) / height};
        atlas->sprites_.emplace(e.name, std::move(def));
    }
    // Coverage reads the finished texture: the padding and the neighbours
    // that smooth filtering may reach count too.
    if (trimTransparent)
        for (auto& [spriteName, def] : atlas->sprites_) def.coverage = MeasureCoverage(*texture, def.rect);
    atlas->texture_ = texture;
    atlas->material_ = MakeUIMaterial(name, texture);
    return atlas;
}

}  // namespace engine
