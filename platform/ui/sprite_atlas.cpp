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
    atlas->texture_ = texture;
    atlas->material_ = MakeUIMaterial(name, texture);
    return atlas;
}

}  // namespace engine
