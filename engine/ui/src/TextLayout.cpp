/*
 * Breaks text into lines and places every glyph in a rectangle whose y axis points up. It first
 * cleans the characters and loads their glyphs, then measures advances, splits paragraphs into
 * lines, and finally aligns the block and each line. The line ranges index the cleaned characters,
 * not the caller's text, because carriage returns have been dropped. The UTF-8 overload decodes
 * and then takes the same path.
 */
#include <ash/ui/Font.h>
#include <ash/ui/TextLayout.h>
#include <ash/ui/Utf8.h>

#include <algorithm>

namespace ash {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

// The alignment values run row by row, three to a row: 5 gives column 2 and row 1, the middle
// right.
int column(TextAlign a) { return int(a) % 3; }  // 0 left, 1 centre, 2 right
int row(TextAlign a) { return int(a) / 3; }     // 0 top, 1 middle, 2 bottom

}  // namespace

TextLayout layoutText(Font& font, std::u32string_view text, const TextStyle& style, const UiRect& rect) {
    TextLayout out;
    const float size = style.size > 0 ? style.size : 0;
    const float s = size / Font::kBakeSize;
    out.lineHeight = font.lineHeight(size) * style.lineSpacing;
    const float width = rect.width();
    const bool wrap = style.wrap && width > 0;

    // Every glyph first: rasterising one may grow the atlas and move the others' uv.
    std::u32string chars;
    chars.reserve(text.size());
    for (char32_t c : text)
        if (c != U'\r') chars.push_back(c == U'\t' ? U' ' : c);
    for (char32_t c : chars)
        if (c != U'\n') font.glyph(c);

    // Advances with kerning against the previous letter of the same paragraph.
    std::vector<float> advance(chars.size(), 0.0f);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'\n') continue;
        advance[i] = font.glyph(chars[i]).advance * s;
        if (i > 0 && chars[i - 1] != U'\n') advance[i] += font.kerning(chars[i - 1], chars[i]) * s;
    }

    struct Range {
        std::size_t begin, end;  // characters [begin, end)
    };
    std::vector<Range> lines;
    std::size_t i = 0;
    // The <= lets empty text, and text ending in a newline, produce a final empty line.
    while (i <= chars.size()) {
        std::size_t paraEnd = i;
        while (paraEnd < chars.size() && chars[paraEnd] != U'\n') ++paraEnd;
        if (paraEnd == i) lines.push_back({i, i});
        std::size_t start = i;
        while (start < paraEnd) {
            float x = 0;
            std::size_t j = start;
            std::ptrdiff_t lastSpace = -1;
            for (; j < paraEnd; ++j) {
                const float w = j == start ? font.glyph(chars[j]).advance * s : advance[j];
                // Requiring j > start puts at least one character on each line, so the loop moves
                // on even when the width is too small for a letter. Spaces never cause a break and
                // may hang over the edge. The small tolerance keeps rounding errors from wrapping
                // text that just fits.
                if (wrap && !isSpace(chars[j]) && j > start && x + w > width + 1e-3f) break;
                if (isSpace(chars[j])) lastSpace = std::ptrdiff_t(j);
                x += w;
            }
            // Without a space to break at, the word is cut at j. With letters and spaces 10 wide
            // and a width of 35, "aa bb" overflows at index 3; the last space is at 2, so the line
            // is [0, 2) and the next starts at 3.
            std::size_t end = j, next = j;
            if (j < paraEnd && lastSpace >= std::ptrdiff_t(start)) {
                // Break after the last space that fitted; the spaces before it stay on this line.
                end = std::size_t(lastSpace);
                next = std::size_t(lastSpace) + 1;
                if (end == start) end = next;  // a line made of one space: keep the space
            }
            lines.push_back({start, end});
            start = next;
        }
        i = paraEnd + 1;
    }

    // Placing the lines.
    const float ascent = font.ascent(size), descent = font.descent(size);
    // Line spacing counts only between baselines. With ascent 8, descent -2 and a line height of
    // 12, three lines take 10 + 24 = 34; from a top of 100 the baselines are 92, 80 and 68.
    const float blockHeight = ascent - descent + out.lineHeight * float(lines.size() > 0 ? lines.size() - 1 : 0);
    float top;
    switch (row(style.align)) {
    case 0: top = rect.max.y; break;
    case 1: top = rect.center().y + blockHeight * 0.5f; break;
    default: top = rect.min.y + blockHeight; break;
    }
    float widest = 0, left = 1e30f, right = -1e30f;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Range& r = lines[li];
        TextLine line;
        line.first = int(out.glyphs.size());
        line.baseline = top - ascent - out.lineHeight * float(li);
        // Width without trailing spaces.
        std::size_t inkEnd = r.end;
        while (inkEnd > r.begin && isSpace(chars[inkEnd - 1])) --inkEnd;
        float w = 0;
        for (std::size_t k = r.begin; k < inkEnd; ++k) w += k == r.begin ? font.glyph(chars[k]).advance * s : advance[k];
        line.width = w;
        float x;
        switch (column(style.align)) {
        case 0: x = rect.min.x; break;
        case 1: x = rect.center().x - w * 0.5f; break;
        default: x = rect.max.x - w; break;
        }
        left = std::min(left, x);
        right = std::max(right, x + w);
        widest = std::max(widest, w);
        for (std::size_t k = r.begin; k < r.end; ++k) {
            // The stored advance minus the bare one leaves just the kerning, which moves the pen
            // before the glyph is placed.
            if (k > r.begin) x += advance[k] - font.glyph(chars[k]).advance * s;  // the kerning before it
            const GlyphInfo& g = font.glyph(chars[k]);
            PlacedGlyph pg;
            pg.codepoint = chars[k];
            pg.pen = {x, line.baseline};
            pg.advance = g.advance * s;
            pg.line = int(li);
            if (g.box.width() > 0) {
                pg.box = {pg.pen + g.box.min * s, pg.pen + g.box.max * s};
                pg.uvMin = g.uvMin;
                pg.uvMax = g.uvMax;
            } else {
                // A glyph without ink keeps an empty box at the pen, so it still has a position
                // and an advance.
                pg.box = {pg.pen, pg.pen};
            }
            out.glyphs.push_back(pg);
            x += g.advance * s;
        }
        line.count = int(out.glyphs.size()) - line.first;
        out.lines.push_back(line);
    }
    // With no visible width, the bounds collapse to zero width at the aligned edge or centre.
    if (lines.empty() || widest <= 0) left = right = (column(style.align) == 0 ? rect.min.x : column(style.align) == 1 ? rect.center().x : rect.max.x);
    out.bounds = {{left, top - blockHeight}, {right, top}};
    return out;
}

TextLayout layoutText(Font& font, std::string_view utf8, const TextStyle& style, const UiRect& rect) {
    const std::u32string cps = ui::decodeUtf8(utf8);
    return layoutText(font, std::u32string_view(cps), style, rect);
}

}  // namespace ash
