#include <ash/core/Runtime.h>
#include <ash/core/SceneObject.h>
#include <ash/i18n/Translation.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <ash/ui/Utf8.h>

#include <algorithm>
#include <vector>

namespace ash {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("translate", &Text::translate)
        .field("context", &Text::context)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("minFontSize", &Text::minFontSize)
        .field("font", &Text::font);
}

Font* Text::usedFont() {
    if (font) return font.get();
    if (!defaultFont_) defaultFont_ = Font::defaultFont(runtime().assets());
    return defaultFont_.get();
}

std::string_view Text::shown() const {
    return translate ? i18n::catalogue().text(text, context) : std::string_view(text);
}

const TextLayout& Text::layout() { return layoutIn(placementOf(object()).rect); }

float Text::usedFontSize() {
    layout();
    return cacheValid_ ? usedSize_ : fontSize;
}

namespace {

bool breaksWords(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == 0x00A0; }

// Inside the rectangle, and every line that wrapped broke where the text has a space or a line
// break (a word cut between letters does not count as fitting). The layout drops the space it
// breaks at, so each line's first letter is found in the text by walking both in order.
bool fits(const TextLayout& l, const UiRect& rect, const std::u32string& chars) {
    constexpr float kSlack = 0.01f;
    if (l.bounds.width() > rect.width() + kSlack || l.bounds.height() > rect.height() + kSlack) return false;
    std::size_t k = 0;
    std::size_t line = 1;
    for (std::size_t g = 0; g < l.glyphs.size(); ++g) {
        const char32_t want = l.glyphs[g].codepoint;
        while (k < chars.size() && chars[k] != want && !(want == U' ' && chars[k] == U'\t')) ++k;
        if (k >= chars.size()) return true;  // the text and its layout disagree: nothing more to tell
        if (line < l.lines.size() && static_cast<std::size_t>(l.lines[line].first) == g) {
            if (k > 0 && !breaksWords(chars[k - 1]) && !breaksWords(chars[k])) return false;
            ++line;
        }
        ++k;
    }
    return true;
}

}  // namespace

const TextLayout& Text::layoutIn(const UiRect& rect) {
    Font* f = usedFont();
    if (!f) {
        cache_ = {};
        cacheValid_ = false;
        return cache_;
    }
    const TextStyle style{fontSize, alignment, wrap, lineSpacing};
    const bool same = cacheValid_ && cachedFont_ == f && cachedGeneration_ == f->generation() && cachedRect_ == rect &&
                      cachedText_ == text && cachedTranslate_ == translate && cachedContext_ == context &&
                      cachedLanguage_ == i18n::generation() && cachedStyle_.size == style.size && cachedStyle_.align == style.align &&
                      cachedStyle_.wrap == style.wrap && cachedStyle_.lineSpacing == style.lineSpacing;
    if (same && cachedMinSize_ == minFontSize) return cache_;
    const std::u32string chars = ui::decodeUtf8(shown());
    cache_ = layoutText(*f, chars, style, rect);
    usedSize_ = fontSize;
    if (minFontSize > 0 && minFontSize < fontSize) {
        if (!fits(cache_, rect, chars)) {
            // The largest size that fits, within 1/256 of the range; the smallest when none does.
            float lo = minFontSize, hi = fontSize;
            TextStyle s = style;
            for (int i = 0; i < 8; ++i) {
                s.size = (lo + hi) / 2;
                if (fits(layoutText(*f, chars, s, rect), rect, chars)) lo = s.size;
                else hi = s.size;
            }
            s.size = lo;
            cache_ = layoutText(*f, chars, s, rect);
            usedSize_ = lo;
        }
    }
    // Laying out may have grown the atlas; the uv read after that are current.
    cachedFont_ = f;
    cachedGeneration_ = f->generation();
    cachedRect_ = rect;
    cachedText_ = text;
    cachedLanguage_ = i18n::generation();
    cachedTranslate_ = translate;
    cachedContext_ = context;
    cachedStyle_ = style;
    cachedMinSize_ = minFontSize;
    cacheValid_ = true;
    return cache_;
}

void Text::buildQuads(const UiRect& rect, Color tint, std::vector<render::OverlayQuad>& out) {
    const Color c = color * tint;
    if (c.a <= 0 || text.empty()) return;
    const TextLayout& l = layoutIn(rect);
    Font* f = usedFont();
    if (!f) return;
    const render::Texture* atlas = f->atlas().get();
    for (const PlacedGlyph& g : l.glyphs) {
        // Spaces and other glyphs without ink have an empty box; they take part in the layout but
        // need no quad.
        if (g.box.width() <= 0 || g.box.height() <= 0) continue;
        render::OverlayQuad q;
        q.min = g.box.min;
        q.max = g.box.max;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = c;
        q.texture = atlas;
        out.push_back(q);
    }
}

}  // namespace ash
