#pragma once
// Lays out UTF-8 text in a rectangle: lines broken at '\n' and, when wrapping, at the last
// space that fits (a word longer than the line is broken between letters), then aligned.
#include <ash/ui/UiRect.h>

#include <string_view>
#include <vector>

namespace ash {

class Font;

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextStyle {
    float size = 24;           // units per em
    TextAlign align = TextAlign::TopLeft;
    bool wrap = true;          // break lines at the rectangle's width
    float lineSpacing = 1;     // multiplies the font's line height
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 pen{0};               // pen position on the baseline
    float advance = 0;
    UiRect box;                // ink box (empty for spaces)
    Vec2 uvMin{0}, uvMax{0};
    int line = 0;
};

struct TextLine {
    int first = 0;             // index into glyphs
    int count = 0;             // characters on the line, trailing spaces included
    float width = 0;           // without trailing spaces
    float baseline = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // every character except line breaks, in text order
    std::vector<TextLine> lines;
    float lineHeight = 0;
    UiRect bounds;             // the lines' extent: widest line by first ascent to last descent
};

TextLayout layoutText(Font& font, std::u32string_view text, const TextStyle& style, const UiRect& rect);
TextLayout layoutText(Font& font, std::string_view utf8, const TextStyle& style, const UiRect& rect);

}  // namespace ash
