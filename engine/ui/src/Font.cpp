#include <ash/files/Files.h>
#include <ash/log/Log.h>
#include <ash/ui/Font.h>

#include <stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace ash {

namespace {
constexpr int kPad = 2;  // empty pixels around each glyph, so filtering and mip-maps do not bleed
constexpr int kFirstAtlasSize = 512;

std::uint32_t be16(const std::string& d, std::size_t at) {
    return std::uint32_t(std::uint8_t(d[at])) << 8 | std::uint8_t(d[at + 1]);
}
std::uint32_t be32(const std::string& d, std::size_t at) { return be16(d, at) << 16 | be16(d, at + 2); }

// A segment map (format 4) as stb_truetype searches it: the search fields must be the ones the
// segment count implies, and every glyph index a segment can reach must lie inside the map.
bool checkSegmentMap(const std::string& d, std::size_t start, std::size_t length, std::string& why) {
    if (length < 14) return why = "a character map is cut short", false;
    const std::size_t segments = be16(d, start + 6) / 2;
    if (segments == 0 || 16 + segments * 8 > length) return why = "a character map's segments run past it", false;
    std::size_t searchRange = 2;
    int selector = 0;
    while (searchRange * 2 <= segments * 2) {
        searchRange *= 2;
        ++selector;
    }
    if (be16(d, start + 8) != searchRange || be16(d, start + 10) != std::uint32_t(selector) ||
        be16(d, start + 12) != segments * 2 - searchRange)
        return why = "a character map's search fields do not match its segments", false;
    const std::size_t ends = start + 14, starts = ends + segments * 2 + 2, offsets = starts + segments * 4;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t first = be16(d, starts + i * 2), last = be16(d, ends + i * 2);
        const std::size_t rangeOffset = be16(d, offsets + i * 2);
        if (rangeOffset == 0 || last < first) continue;
        const std::size_t reach = offsets + i * 2 + rangeOffset + (last - first) * 2 + 2;
        if (reach > start + length) return why = "a character map points past its end", false;
    }
    return true;
}

// stb_truetype trusts every offset in the file. Before it sees one, check what it reads: the
// table directory, the tables it needs (TrueType outlines only), the character maps' extents and
// that every glyph's place lies inside the glyph table. False with `why` set otherwise.
bool checkFontTables(const std::string& d, std::string& why) {
    const std::size_t size = d.size();
    const std::uint32_t version = be32(d, 0);
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */) return why = "not a TrueType font", false;
    const std::size_t numTables = be16(d, 4);
    if (12 + numTables * 16 > size) return why = "the table directory runs past the end of the file", false;
    struct Table {
        std::size_t offset = 0, length = 0;
        bool found = false;
    };
    auto table = [&](const char* tag) {
        Table t;
        for (std::size_t i = 0; i < numTables; ++i) {
            const std::size_t rec = 12 + i * 16;
            if (d.compare(rec, 4, tag, 4) != 0) continue;
            t.offset = be32(d, rec + 8);
            t.length = be32(d, rec + 12);
            t.found = t.offset <= size && t.length <= size - t.offset;
            return t;
        }
        return t;
    };
    const Table cmap = table("cmap"), head = table("head"), hhea = table("hhea"), hmtx = table("hmtx"),
                maxp = table("maxp"), loca = table("loca"), glyf = table("glyf");
    struct Need {
        const char* tag;
        const Table& t;
        std::size_t minLength;
    } needs[] = {{"cmap", cmap, 4}, {"head", head, 54}, {"hhea", hhea, 36}, {"hmtx", hmtx, 4},
                 {"maxp", maxp, 6}, {"loca", loca, 2}, {"glyf", glyf, 0}};
    for (const Need& n : needs)
        if (!n.t.found || n.t.length < n.minLength)
            return why = std::string("the \"") + n.tag + "\" table is missing, short or outside the file", false;

    // Character maps: each subtable's header and declared length inside the cmap table.
    const std::size_t subtables = be16(d, cmap.offset + 2);
    if (4 + subtables * 8 > cmap.length) return why = "the character map list runs past its table", false;
    std::uint32_t chosenFormat = 0;
    bool chosen = false;
    for (std::size_t i = 0; i < subtables; ++i) {
        const std::size_t record = cmap.offset + 4 + i * 8;
        const std::size_t at = be32(d, record + 4);
        if (at + 4 > cmap.length) return why = "a character map lies outside its table", false;
        const std::size_t start = cmap.offset + at, left = cmap.length - at;
        const std::uint32_t format = be16(d, start);
        std::size_t length = 0;
        if (format == 8 || format == 10 || format == 12 || format == 13) {
            if (left < 16) return why = "a character map is cut short", false;
            length = be32(d, start + 4);
            if (format == 12 || format == 13) {
                const std::size_t groups = be32(d, start + 12);
                if (groups > (left - 16) / 12) return why = "a character map's groups run past its table", false;
            }
        } else {
            length = be16(d, start + 2);
        }
        if (length > left) return why = "a character map runs past its table", false;
        if (format == 0 && length < 6) return why = "a character map is cut short", false;
        if (format == 6 && (length < 10 || 10 + std::size_t(be16(d, start + 8)) * 2 > length))
            return why = "a character map's entries run past it", false;
        if (format == 4 && !checkSegmentMap(d, start, length, why)) return false;
        // The map stb_truetype will use, picked as it picks it: the last Unicode one.
        const std::uint32_t platform = be16(d, record), encoding = be16(d, record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
            chosen = true;
            chosenFormat = format;
        }
    }
    if (!chosen) return why = "the font has no Unicode character map", false;
    if (chosenFormat != 0 && chosenFormat != 4 && chosenFormat != 6 && chosenFormat != 12 && chosenFormat != 13)
        return why = "the font's Unicode character map has format " + std::to_string(chosenFormat) + ", which is not read", false;

    // Glyph places: loca holds numGlyphs + 1 offsets, each inside glyf.
    const std::size_t glyphs = be16(d, maxp.offset + 4);
    const bool longOffsets = be16(d, head.offset + 50) != 0;
    const std::size_t entry = longOffsets ? 4 : 2;
    if ((glyphs + 1) * entry > loca.length) return why = "the glyph index is shorter than the glyph count", false;
    for (std::size_t g = 0; g <= glyphs; ++g) {
        const std::size_t at = loca.offset + g * entry;
        const std::size_t place = longOffsets ? be32(d, at) : std::size_t(be16(d, at)) * 2;
        if (place > glyf.length) return why = "a glyph lies outside the glyph table", false;
    }
    const std::size_t metrics = be16(d, hhea.offset + 34);
    if (metrics == 0 || metrics * 4 + (glyphs > metrics ? (glyphs - metrics) * 2 : 0) > hmtx.length)
        return why = "the glyph metrics are shorter than the glyph count", false;
    return true;
}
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
    if (!checkFontTables(m.data, error)) return nullptr;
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
        std::string systemError;
        bytes = files::readLimited(kSystemPath, systemError, {.limit = Assets::kMaxFileBytes});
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
