#include <ash/log/Log.h>
#include <ash/ui/Font.h>

#include <stb_truetype.h>

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace ash {

namespace {
constexpr int kPad = 2;  // empty pixels around each glyph, so filtering and mip-maps do not bleed
constexpr int kFirstAtlasSize = 512;
}  // namespace

struct Font::Impl {
    struct Entry {
        GlyphInfo info;
        int index = 0;
    };
    std::string data;
    stbtt_fontinfo info{};
    float bakeScale = 1;  // font units to pixels at kBakeSize
    float unitScale = 1;  // font units to units at size 1 per em
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<char32_t, Entry> glyphs;
    int size = 0;
    int penX = kPad, penY = kPad, shelf = 0;  // shelf packer, rows counted from the top
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromData(std::string ttf, std::string& error) {
    auto f = std::shared_ptr<Font>(new Font());
    Impl& m = *f->impl_;
    m.data = std::move(ttf);
    const auto* bytes = reinterpret_cast<const unsigned char*>(m.data.data());
    if (m.data.size() < 12) {
        error = "not a TrueType font (too short)";
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&m.info, bytes, offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    m.bakeScale = stbtt_ScaleForMappingEmToPixels(&m.info, kBakeSize);
    m.unitScale = stbtt_ScaleForMappingEmToPixels(&m.info, 1);
    stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
    f->atlas_ = std::make_shared<render::Texture>();
    f->atlas_->mipmaps = true;
    f->atlas_->repeat = false;
    f->repack(kFirstAtlasSize);
    return f;
}

std::shared_ptr<Font> Font::defaultFont(Assets& assets) {
    if (!assets.hasLoader(kAssetKind)) assets.setLoader(kAssetKind, &Font::load);
    std::string error;
    auto f = assets.load<Font>(kDefaultPath, &error);
    static bool reported = false;
    if (!f && !reported) {
        reported = true;
        log::error("no font for text labels: " + error);
    }
    return f;
}

std::shared_ptr<Asset> Font::load(Assets& assets, const std::string& path, std::string& error) {
    std::string readError;
    auto bytes = assets.readFile(path, &readError);
    if (!bytes && path == kDefaultPath) {
        // Desktop builds may run without the font copied into the assets.
        std::ifstream in(kSystemPath, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            bytes = s.str();
        }
    }
    if (!bytes) {
        error = readError.empty() ? "cannot read " + path : readError;
        return nullptr;
    }
    auto font = fromData(std::move(*bytes), error);
    if (!font) error = path + ": " + error;
    return font;
}

namespace {
unsigned repacks = 0;
}

unsigned Font::repackCount() { return repacks; }

float Font::ascent(float size) const { return float(impl_->ascent) * impl_->unitScale * size; }
float Font::descent(float size) const { return float(impl_->descent) * impl_->unitScale * size; }
float Font::lineHeight(float size) const {
    return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitScale * size;
}

bool Font::hasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0; }

std::size_t Font::glyphCount() const { return impl_->glyphs.size(); }

const GlyphInfo& Font::glyph(char32_t cp) {
    auto it = impl_->glyphs.find(cp);
    if (it != impl_->glyphs.end()) return it->second.info;
    Impl::Entry e;
    e.index = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    e.info.inFont = e.index != 0;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, e.index, &advance, &lsb);
    e.info.advance = float(advance) * impl_->bakeScale;
    auto& stored = impl_->glyphs.emplace(cp, e).first->second;
    if (!place(cp, stored.info)) {
        const int next = impl_->size * 2;
        if (next <= kMaxAtlasSize) repack(next);  // re-places every glyph, this one too
    }
    return stored.info;
}

float Font::kerning(char32_t left, char32_t right) const {
    auto a = impl_->glyphs.find(left), b = impl_->glyphs.find(right);
    const int ia = a != impl_->glyphs.end() ? a->second.index : stbtt_FindGlyphIndex(&impl_->info, int(left));
    const int ib = b != impl_->glyphs.end() ? b->second.index : stbtt_FindGlyphIndex(&impl_->info, int(right));
    return float(stbtt_GetGlyphKernAdvance(&impl_->info, ia, ib)) * impl_->bakeScale;
}

bool Font::place(char32_t cp, GlyphInfo& g) {
    Impl& m = *impl_;
    const int index = m.glyphs.at(cp).index;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&m.info, index, m.bakeScale, m.bakeScale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) {  // a blank: nothing to draw
        g.box = {};
        g.uvMin = g.uvMax = Vec2(0);
        return true;
    }
    g.box = {{float(x0), float(-y1)}, {float(x1), float(-y0)}};  // stb's y grows downwards
    if (m.penX + w + kPad > m.size) {
        m.penX = kPad;
        m.penY += m.shelf + kPad;
        m.shelf = 0;
    }
    if (m.penY + h + kPad > m.size || w + 2 * kPad > m.size) {
        g.uvMin = g.uvMax = Vec2(0);
        return false;
    }
    std::vector<unsigned char> bitmap(std::size_t(w) * std::size_t(h));
    stbtt_MakeGlyphBitmap(&m.info, bitmap.data(), w, h, w, m.bakeScale, m.bakeScale, index);
    auto& rgba = atlas_->rgba;
    for (int row = 0; row < h; ++row) {
        const int dstRow = m.size - 1 - (m.penY + row);  // the atlas is stored bottom-up
        for (int col = 0; col < w; ++col) {
            const std::size_t o = (std::size_t(dstRow) * std::size_t(m.size) + std::size_t(m.penX + col)) * 4;
            rgba[o + 0] = rgba[o + 1] = rgba[o + 2] = 255;
            rgba[o + 3] = bitmap[std::size_t(row) * std::size_t(w) + std::size_t(col)];
        }
    }
    const float s = float(m.size);
    g.uvMin = {float(m.penX) / s, float(m.size - m.penY - h) / s};
    g.uvMax = {float(m.penX + w) / s, float(m.size - m.penY) / s};
    m.penX += w + kPad;
    m.shelf = std::max(m.shelf, h);
    atlas_->version++;
    return true;
}

void Font::repack(int newSize) {
    Impl& m = *impl_;
    m.size = newSize;
    m.penX = m.penY = kPad;
    m.shelf = 0;
    atlas_->width = atlas_->height = newSize;
    atlas_->rgba.assign(std::size_t(newSize) * std::size_t(newSize) * 4, 0);
    // Transparent white, so filtering at glyph edges never darkens the colour.
    for (std::size_t i = 0; i < atlas_->rgba.size(); i += 4) atlas_->rgba[i] = atlas_->rgba[i + 1] = atlas_->rgba[i + 2] = 255;
    for (auto& [cp, e] : m.glyphs) place(cp, e.info);
    atlas_->version++;
    ++generation_;
    ++repacks;
}

}  // namespace ash
