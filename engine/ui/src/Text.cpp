#include <ash/core/Runtime.h>
#include <ash/core/SceneObject.h>
#include <ash/i18n/Translation.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>

namespace ash {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("translate", &Text::translate)
        .field("context", &Text::context)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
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
    if (same) return cache_;
    cache_ = layoutText(*f, shown(), style, rect);
    // Laying out may have grown the atlas; the uv read after that are current.
    cachedFont_ = f;
    cachedGeneration_ = f->generation();
    cachedRect_ = rect;
    cachedText_ = text;
    cachedLanguage_ = i18n::generation();
    cachedTranslate_ = translate;
    cachedContext_ = context;
    cachedStyle_ = style;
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
