// Fonts for text meshes: locating the font file, and glyph pages baked on
// demand with a shelf packer that enlarges the page texture when it fills.
#include "platform/ui/font_atlas.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui/sprite_atlas.h"

namespace engine {

namespace {
// Finds a font file, or falls back to a built-in font, and bakes its glyphs into textures as texts
// ask for them. PageFor picks the page for a size, and the page's Glyph returns a cached entry or
// has Bake rasterize it, reserve a place on a shelf and copy its coverage into the alpha channel.
// When no place is left, the texture doubles in one direction. Glyphs keep their pixel positions
// then but not their texture coordinates, so those are recomputed and the generation rises to tell
// text built earlier to rebuild.
constexpr int kFirstPageTexture = 256;
constexpr int kGlyphPadding = 1;  // empty pixels around each glyph
}  // namespace

// ---- FontPage ----

FontPage::FontPage(Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    texture_ = std::make_shared<Texture>();
    texture_->name = font.Name() + " " + std::to_string(pixelSize) + "px";
    texture_->width = kFirstPageTexture;
    texture_->height = kFirstPageTexture;
    texture_->repeat = false;
    texture_->smooth = true;
    texture_->rgba.assign(static_cast<std::size_t>(kFirstPageTexture) * kFirstPageTexture * 4, 0);
    // White everywhere: glyph coverage lives in alpha alone.
    for (std::size_t i = 0; i < texture_->rgba.size(); i += 4)
        texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
    // The material shares this texture object. Grow changes it in place instead of replacing it,
    // so the material stays valid.
    material_ = MakeUIMaterial(texture_->name, texture_);
    // Glyphs are drawn in when a text first uses them, none ahead: a large
    // page (a title's size) needs a handful of letters, and its texture
    // stays as small as they allow.
}

// The reference stays good for the life of the page: the array never moves and an unordered_map
// keeps its elements in place when it rehashes. Its texture coordinates may still change when a
// later call enlarges the texture.
const GlyphInfo& FontPage::Glyph(char32_t cp) {
    if (cp < 256) {
        if (!latin1Baked_[cp]) {
            latin1_[cp] = Bake(cp);
            latin1Baked_[cp] = true;
        }
        return latin1_[cp];
    }
    auto it = others_.find(cp);
    if (it != others_.end()) return it->second;
    return others_.emplace(cp, Bake(cp)).first->second;
}

GlyphInfo FontPage::Bake(char32_t cp) {
    const FontRasterizer& r = font_.Rasterizer();
    GlyphInfo g;
    g.glyphIndex = r.GlyphIndex(cp);
    g.present = g.glyphIndex != 0;
    // Index 0 stands for a missing glyph, and drawing it gives the font's missing-glyph box if it
    // has one.
    bool drawn = r.Rasterize(g.glyphIndex, static_cast<float>(pixelSize_), scratch_);
    if (!g.present && !drawn) {
        // No glyph and no missing-glyph box: show a question mark.
        g.glyphIndex = r.GlyphIndex(U'?');
        drawn = r.Rasterize(g.glyphIndex, static_cast<float>(pixelSize_), scratch_);
    }
    // Read after the fallback, so the advance belongs to the glyph that is really drawn.
    g.advance = r.Advance(g.glyphIndex, static_cast<float>(pixelSize_));
    if (!drawn) return g;
    int x = 0, y = 0;
    // Reserve may enlarge the texture, so its width and height are read only after this call. A
    // failure is cached by Glyph like any other result and not tried again.
    if (!Reserve(scratch_.width + 2 * kGlyphPadding, scratch_.height + 2 * kGlyphPadding, x, y)) {
        g.present = false;  // the page is full: the glyph keeps its advance but shows nothing
        return g;
    }
    g.hasBitmap = true;
    g.pixelX = x + kGlyphPadding;
    g.pixelY = y + kGlyphPadding;
    g.size = {static_cast<float>(scratch_.width), static_cast<float>(scratch_.height)};
    // The offset is to the lower edge: a bitmap with top 9 and height 12 gives -3, reaching 3
    // pixels below the baseline.
    g.offset = {static_cast<float>(scratch_.left), static_cast<float>(scratch_.top - scratch_.height)};
    // Bitmap rows run top to bottom, texture rows bottom to top.
    int w = texture_->width;
    for (int row = 0; row < scratch_.height; ++row) {
        // With pixelY 5 and height 10, bitmap row 0 lands in texture row 14 and row 9 in row 5.
        int ty = g.pixelY + scratch_.height - 1 - row;
        for (int col = 0; col < scratch_.width; ++col)
            texture_->rgba[(static_cast<std::size_t>(ty) * w + g.pixelX + col) * 4 + 3] =
                scratch_.coverage[static_cast<std::size_t>(row) * scratch_.width + col];
    }
    float tw = static_cast<float>(texture_->width), th = static_cast<float>(texture_->height);
    g.uvMin = {g.pixelX / tw, g.pixelY / th};
    g.uvMax = {(g.pixelX + g.size.x) / tw, (g.pixelY + g.size.y) / th};
    texture_->MarkChanged();
    return g;
}

// Fills shelves from left to right and stacks them upwards, trying again after each enlargement
// until the box fits or the texture is at its limit. Space is never given back.
bool FontPage::Reserve(int w, int h, int& x, int& y) {
    for (;;) {
        if (w > texture_->width && !Grow()) return false;
        // The shelf is closed when the box does not fit beside the others: at width 256, shelfX_
        // 250 and w 14 make 264. Closing an empty shelf again after Grow adds a height of 0, so
        // repeating this step changes nothing.
        if (shelfX_ + w > texture_->width) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h <= texture_->height && w <= texture_->width) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w;
            shelfHeight_ = std::max(shelfHeight_, h);
            return true;
        }
        if (!Grow()) return false;
    }
}

// Doubles the width when the texture is square and the height otherwise: 256x256, 512x256, 512x512
// and so on to 2048x2048. The height thus never exceeds the width, and neither passes the limit.
bool FontPage::Grow() {
    int w = texture_->width, h = texture_->height;
    if (w >= Font::kMaxPageTexture && h >= Font::kMaxPageTexture) return false;
    if (h < w) {
        // Taller: rows are kept, new rows go on top.
        texture_->height = h * 2;
        texture_->rgba.resize(static_cast<std::size_t>(w) * h * 2 * 4);
        for (std::size_t i = static_cast<std::size_t>(w) * h * 4; i < texture_->rgba.size(); i += 4) {
            texture_->rgba[i] = texture_->rgba[i + 1] = texture_->rgba[i + 2] = 255;
            texture_->rgba[i + 3] = 0;
        }
    } else {
        // Wider: every row moves.
        std::vector<std::uint8_t> wider(static_cast<std::size_t>(w) * 2 * h * 4, 0);
        for (std::size_t i = 0; i < wider.size(); i += 4) wider[i] = wider[i + 1] = wider[i + 2] = 255;
        for (int row = 0; row < h; ++row)
            std::copy_n(&texture_->rgba[static_cast<std::size_t>(row) * w * 4], static_cast<std::size_t>(w) * 4,
                        &wider[static_cast<std::size_t>(row) * w * 2 * 4]);
        texture_->rgba.swap(wider);
        texture_->width = w * 2;
    }
    // Needs the new width and height, so it comes after both branches.
    RefreshUVs();
    texture_->MarkChanged();
    ++generation_;
    return true;
}

// A glyph at pixelX 64 moves from u 0.25 to 0.125 when the width goes from 256 to 512. The glyph
// being baked is not stored yet; Bake works out its coordinates from the new size itself.
void FontPage::RefreshUVs() {
    float tw = static_cast<float>(texture_->width), th = static_cast<float>(texture_->height);
    auto refresh = [&](GlyphInfo& g) {
        if (!g.hasBitmap) return;
        g.uvMin = {g.pixelX / tw, g.pixelY / th};
        g.uvMax = {(g.pixelX + g.size.x) / tw, (g.pixelY + g.size.y) / th};
    };
    for (std::size_t i = 0; i < latin1_.size(); ++i)
        if (latin1Baked_[i]) refresh(latin1_[i]);
    for (auto& [cp, g] : others_) refresh(g);
}

// ---- Font ----

Font::Font(std::string name, std::unique_ptr<FontRasterizer> rasterizer)
    : name_(std::move(name)), rasterizer_(rasterizer ? std::move(rasterizer) : MakeFallbackFont()) {}

Font::~Font() = default;

const std::vector<std::string>& Font::SearchDirectories() {
    static const std::vector<std::string> dirs = {
        "fonts",
        "assets/fonts",
        "/fonts",
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/dejavu",
        "/usr/share/fonts/TTF",
        "/usr/local/share/fonts",
    };
    return dirs;
}

// Never returns null. Missing files are passed over, while a file that exists but cannot be loaded
// adds its reason to the message and the search goes on to the next directory.
std::shared_ptr<Font> Font::Load(std::string_view fileName, Log& log, const std::vector<std::string>& extra) {
    std::vector<std::string> dirs = extra;
    dirs.insert(dirs.end(), SearchDirectories().begin(), SearchDirectories().end());
    std::string problems;
    for (const std::string& dir : dirs) {
        std::filesystem::path path = std::filesystem::path(dir) / std::string(fileName);
        // With an error code, an unreadable directory counts as not found instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::string error;
        if (auto r = LoadTrueTypeFont(path.string(), &error))
            return std::make_shared<Font>(std::string(fileName), std::move(r));
        problems += "; " + error;
    }
    std::string looked;
    for (const std::string& dir : dirs) looked += (looked.empty() ? "" : ", ") + dir;
    log.Error("Font " + std::string(fileName) + " not found or unreadable (looked in " + looked + problems +
              "); install the package fonts-dejavu-core. Texts use the built-in stroke font instead.");
    return std::make_shared<Font>(std::string(fileName) + " (built-in)", MakeFallbackFont());
}

std::shared_ptr<Font> Font::LoadDefault(Log& log, bool bold) {
    return Load(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", log);
}

std::shared_ptr<Font> Font::SharedDefault(Log& log, bool bold) {
    static std::mutex mutex;
    static std::array<std::shared_ptr<Font>, 2> fonts;
    // Held while loading too, so two threads asking at once do not both read the file.
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<Font>& shared = fonts[bold ? 1 : 0];
    if (shared) return shared;
    std::shared_ptr<Font> font = LoadDefault(log, bold);
    if (!font->IsFallback()) shared = font;
    return font;
}

// Stops at the last size whatever is asked: 30 gives the 32 page, 200 the 128 page, and 12 or less
// the first one. Each page is made on first use and then kept as long as the font.
FontPage& Font::PageFor(float pixels) {
    std::size_t i = 0;
    while (i + 1 < kPageSizes.size() && kPageSizes[i] < pixels) ++i;
    if (!pages_[i]) pages_[i] = std::make_unique<FontPage>(*this, kPageSizes[i]);
    return *pages_[i];
}

float Font::Kerning(int leftGlyph, int rightGlyph, float pixels) const {
    return rasterizer_->Kerning(leftGlyph, rightGlyph, pixels);
}

}  // namespace engine
