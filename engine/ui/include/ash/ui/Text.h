#pragma once
// A text label (UTF-8) laid out in its rectangle. Labels are not raycast targets by default,
// so a label on a button leaves presses to the button. `text` is the English text; the player
// reads its translation in the current language (ash/i18n), unless `translate` is off (names,
// numbers, or a text code has already put together from translated parts).
#include <ash/ui/Font.h>
#include <ash/ui/TextLayout.h>
#include <ash/ui/Visual.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ash {

class Text final : public Visual {
    ASH_COMPONENT(Text, Visual)
public:
    Text() { raycastTarget = false; }

    std::string text;
    bool translate = true;
    std::string context;  // tells apart two translations of one English text ("Back")
    float fontSize = 24;
    TextAlign alignment = TextAlign::TopLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // Above 0: the label shrinks (never below this size) until it fits its rectangle without a
    // word broken between letters, so a long name or a translation stays inside its box.
    float minFontSize = 0;
    std::shared_ptr<Font> font;  // none: Font::defaultFont

    // The size the label is drawn at: fontSize, or less to fit (see minFontSize).
    float usedFontSize();

    // The font used (the default one when none is set); nullptr when no font can be read.
    Font* usedFont();
    // What the player reads: the translation of `text`, or `text` itself (valid until the text
    // or the language changes).
    std::string_view shown() const;
    // The layout in the widget's current rectangle (kept until text, style, size or atlas change).
    const TextLayout& layout();
    const TextLayout& layoutIn(const UiRect& rect);

    void buildQuads(const UiRect& rect, Color tint, std::vector<render::OverlayQuad>& out) override;

private:
    std::shared_ptr<Font> defaultFont_;
    TextLayout cache_;
    std::string cachedText_;
    std::string cachedContext_;
    std::uint64_t cachedLanguage_ = 0;
    bool cachedTranslate_ = true;
    TextStyle cachedStyle_;
    float cachedMinSize_ = 0;
    float usedSize_ = 0;
    UiRect cachedRect_;
    const Font* cachedFont_ = nullptr;
    unsigned cachedGeneration_ = 0;
    bool cacheValid_ = false;
};

}  // namespace ash

ASH_ENUM_NAMES(ash::TextAlign, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
               "Bottom", "BottomRight");
