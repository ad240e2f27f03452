// UTF-8 decoding, the glyph atlas and text layout with the bundled DejaVu Sans.
#include <ash/core/Asset.h>
#include <ash/ui/Font.h>
#include <ash/ui/TextLayout.h>
#include <ash/ui/Utf8.h>

#include <gtest/gtest.h>

using ash::Vec2;

namespace {

// The expected text has one entry per code point. A malformed sequence counts as a single
// replacement character together with its continuation bytes, and decoding goes on at the next
// character, as in truncatedBeforeAscii, where the A survives.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePoints) { EXPECT_EQ(ash::ui::decodeUtf8(GetParam().bytes), GetParam().expected); }

const char32_t R = ash::ui::kReplacementChar;
// Some literals are split in two, as in "\xE2\x80" "A". A hex escape takes in all the hex digits
// that follow, so an A or b directly behind it would become part of the byte.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
    ::testing::Values(
        DecodeCase{"ascii", "Ok 1", U"Ok 1"},
        DecodeCase{"turkish", "\xC5\x9F\xC4\x9F\xC4\xB1\xC4\xB0\xC3\xB6\xC3\xBC\xC3\xA7", U"\u015F\u011F\u0131\u0130\u00F6\u00FC\u00E7"},
        DecodeCase{"threeAndFourBytes", "\xE2\x80\xA6\xF0\x9F\x98\x80", U"\u2026\U0001F600"},
        DecodeCase{"truncatedAtEnd", "a\xC3", std::u32string{U'a', R}},
        DecodeCase{"truncatedBeforeAscii", "\xE2\x80" "A", std::u32string{R, U'A'}},
        DecodeCase{"overlong", "\xC0\xAF" "b", std::u32string{R, U'b'}},
        DecodeCase{"surrogate", "\xED\xA0\x80", std::u32string{R}},
        DecodeCase{"aboveRange", "\xF4\x90\x80\x80", std::u32string{R}},
        DecodeCase{"loneContinuation", "\x80x", std::u32string{R, U'x'}},
        DecodeCase{"invalidLead", "\xFF", std::u32string{R}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EncodeRoundTrips) {
    // Contains sequences of one to four bytes. They are all well formed, which the round trip
    // needs: broken bytes turn into replacement characters and could not come back.
    const std::string s = "Kap\xC4\xB1 kilitli \xE2\x80\x94 \xC5\x9E\xC3\xBC\xC3\xA7 \xF0\x9F\x98\x80";
    EXPECT_EQ(ash::ui::encodeUtf8(ash::ui::decodeUtf8(s)), s);
}

// The summed coverage inside a glyph's atlas box.
long ink(const ash::render::Texture& t, Vec2 uvMin, Vec2 uvMax) {
    long sum = 0;
    // Texture coordinates are turned back into whole texels. Adding a half before cutting off
    // keeps a float just under a whole number from landing one texel too low.
    const int x0 = int(uvMin.x * float(t.width) + 0.5f), x1 = int(uvMax.x * float(t.width) + 0.5f);
    const int y0 = int(uvMin.y * float(t.height) + 0.5f), y1 = int(uvMax.y * float(t.height) + 0.5f);
    // Sums the fourth byte of each texel, the alpha, which is where the coverage is kept. The end
    // row and column are left out, so a neighbouring glyph does not count.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += t.rgba[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4 + 3];
    return sum;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ash::Assets assets;  // ASHGROVE_ASSETS points at the source tree's assets
        font = ash::Font::defaultFont(assets);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
        ASSERT_NE(font, nullptr);
    }
    std::shared_ptr<ash::Font> font;
};

TEST_F(FontTest, TurkishLettersAreRealGlyphsWithInk) {
    for (char32_t c : std::u32string(U"\u015F\u011F\u0131\u0130\u00F6\u00FC\u00E7\u015E\u011E\u00D6\u00DC\u00C7")) {
        SCOPED_TRACE(int(c));
        // The glyph is fetched before the atlas is read, since asking for a new glyph may draw it
        // and can replace or enlarge the atlas.
        const ash::GlyphInfo g = font->glyph(c);
        EXPECT_TRUE(g.inFont);
        EXPECT_GT(g.advance, 0);
        // An empty box would sum to 0, and a fully covered texel adds 255. The limit thus asks for
        // at least four full texels' worth of ink.
        EXPECT_GT(ink(*font->atlas(), g.uvMin, g.uvMax), 1000);
    }
    EXPECT_FALSE(font->glyph(0x10FFFD).inFont);  // private use: DejaVu has none
}

TEST_F(FontTest, DottedCapitalIAndDotlessIDifferFromTheirPlainForms) {
    const float plainTop = font->glyph(U'I').box.max.y, dottedTop = font->glyph(U'\u0130').box.max.y;
    // The boxes have y pointing up, so max.y is the top of the ink. The margin of 4 is more than
    // rounding could explain, so the difference has to be the dot.
    EXPECT_GT(dottedTop, plainTop + 4);  // the dot above
    const float iTop = font->glyph(U'i').box.max.y, dotlessTop = font->glyph(U'\u0131').box.max.y;
    EXPECT_LT(dotlessTop, iTop - 4);
}

TEST_F(FontTest, GrowingTheAtlasKeepsEveryGlyphsInk) {
    const ash::GlyphInfo first = font->glyph(U'\u015F');
    // The generation and the width are kept as plain numbers, because the atlas is different after
    // the loops below.
    const unsigned gen = font->generation();
    const int size = font->atlas()->width;
    // Enough distinct letters (Latin, Greek, Cyrillic) to overflow the first atlas.
    for (char32_t c = 0x100; c < 0x180; ++c) font->glyph(c);
    // The three ranges ask for 128, 61 and 64 code points, 253 in all.
    for (char32_t c = 0x391; c < 0x3CE; ++c) font->glyph(c);
    for (char32_t c = 0x410; c < 0x450; ++c) font->glyph(c);
    ASSERT_GT(font->atlas()->width, size);
    // The generation rises when the atlas is rebuilt. Texture coordinates kept from an earlier
    // generation are then out of date.
    EXPECT_GT(font->generation(), gen);
    // The glyph is fetched again because its place in the texture has changed. Its box, which the
    // layout uses, must stay the same, or text would shift when the atlas grows.
    const ash::GlyphInfo moved = font->glyph(U'\u015F');
    EXPECT_GT(ink(*font->atlas(), moved.uvMin, moved.uvMax), 1000);
    EXPECT_EQ(moved.box, first.box);
    EXPECT_EQ(font->atlas()->rgba.size(), std::size_t(font->atlas()->width) * std::size_t(font->atlas()->height) * 4);
}

TEST(Font, RefusesDataThatIsNoFont) {
    std::string error;
    EXPECT_EQ(ash::Font::fromData("this is not a font file at all", error), nullptr);
    EXPECT_FALSE(error.empty());
    // Only the null result is checked for empty data, as the error string still holds the message
    // of the call before.
    EXPECT_EQ(ash::Font::fromData("", error), nullptr);
}

class LayoutText : public FontTest {
protected:
    // Lays the text out at size 20 in a box that starts at the origin and is 200 high, so the
    // tests vary only text, width, alignment and wrapping.
    ash::TextLayout lay(std::string_view text, float width, ash::TextAlign a = ash::TextAlign::TopLeft, bool wrap = true) {
        ash::TextStyle s;
        s.size = 20;
        s.align = a;
        s.wrap = wrap;
        return ash::layoutText(*font, text, s, ash::UiRect{{0, 0}, {width, 200}});
    }
};

TEST_F(LayoutText, OneGlyphPerCodePointNotPerByte) {
    const std::string word = "\xC5\x9F\xC4\x9F\xC4\xB1\xC4\xB0\xC3\xB6\xC3\xBC\xC3\xA7";  // 14 bytes
    const ash::TextLayout l = lay(word, 1000);
    ASSERT_EQ(l.glyphs.size(), 7u);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.glyphs[3].codepoint, U'\u0130');
    float x = 0;
    for (const auto& g : l.glyphs) {
        EXPECT_GE(g.pen.x, x - 1.5f);  // left to right (kerning moves letters a little)
        EXPECT_GT(g.box.width(), 0);
        // The pen plus the advance is where the next letter should begin. After the loop x is the
        // end of the last letter, which is what the line width is compared with.
        x = g.pen.x + g.advance;
    }
    EXPECT_NEAR(l.lines[0].width, x, 0.01f);
}

TEST_F(LayoutText, WrapsAtSpacesAndKeepsLinesInsideTheWidth) {
    const float width = 120;
    const char* text = "Kap\xC4\xB1 kilitli, anahtar\xC4\xB1 bul ve \xC3\xA7\xC4\xB1k";
    const ash::TextLayout l = lay(text, width);
    ASSERT_GE(l.lines.size(), 3u);
    for (const auto& line : l.lines) {
        // The small allowance is for float sums. The count check below rules out empty lines,
        // which also makes it valid to read the line's first glyph.
        EXPECT_LE(line.width, width + 0.01f);
        EXPECT_GT(line.count, 0);
        // No line starts with the space it was broken at.
        EXPECT_NE(l.glyphs[std::size_t(line.first)].codepoint, U' ');
    }
    // Glyphs without a visible box, such as spaces, are skipped. The others get one unit of slack,
    // because ink can reach slightly past the advance.
    for (const auto& g : l.glyphs)
        if (g.box.width() > 0) {
            EXPECT_LE(g.box.max.x, width + 1);
        }
    // Lines go down by the line height.
    EXPECT_NEAR(l.lines[0].baseline - l.lines[1].baseline, l.lineHeight, 0.01f);
    // Without wrapping it is one line, wider than the box.
    const ash::TextLayout one = lay(text, width, ash::TextAlign::TopLeft, false);
    EXPECT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, width);
}

TEST_F(LayoutText, BreaksAWordLongerThanTheLineBetweenLetters) {
    // Ten letters without a space, so there is no regular place to break.
    const ash::TextLayout l = lay("\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F\xC5\x9F", 40);
    ASSERT_GE(l.lines.size(), 2u);
    std::size_t total = 0;
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, 40.01f);
        // A line has to take at least one letter, or the layout would make no progress on a long
        // word.
        EXPECT_GE(line.count, 1);
        total += std::size_t(line.count);
    }
    // The counts add up to all ten letters, so none is lost or placed twice at a break.
    EXPECT_EQ(total, 10u);
}

TEST_F(LayoutText, LineBreaksAndEmptyLines) {
    const ash::TextLayout l = lay("a\n\nb\n", 500);
    // Each line break opens a new line, even at the end of the text: "a", an empty one, "b" and
    // another empty one.
    ASSERT_EQ(l.lines.size(), 4u);
    EXPECT_EQ(l.lines[1].count, 0);
    EXPECT_EQ(l.lines[3].count, 0);
    // Line breaks leave no glyphs behind, so the second glyph is the b, and it sits on the line
    // with index 2.
    EXPECT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[1].line, 2);
}

TEST_F(LayoutText, BadBytesBecomeReplacementGlyphs) {
    const ash::TextLayout l = lay("a\xFF" "b", 500);
    ASSERT_EQ(l.glyphs.size(), 3u);
    // The byte 0xFF can never occur in UTF-8. It has to stay visible as one glyph between the two
    // letters and not vanish.
    EXPECT_EQ(l.glyphs[1].codepoint, ash::ui::kReplacementChar);
    EXPECT_GT(l.glyphs[1].box.width(), 0);
}

struct AlignCase {
    const char* name;
    ash::TextAlign align;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

// FontTest already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class Alignment : public FontTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PlacesTheBlockInTheRectangle) {
    // The rectangle does not start at the origin and its middle is at (160, 120). A layout that
    // forgot the offset would fail for every alignment.
    const ash::UiRect r{{10, 20}, {310, 220}};
    ash::TextStyle s;
    s.size = 20;
    s.align = GetParam().align;
    // The two lines contain different words, so their widths differ and aligning the block as a
    // whole is not enough.
    const ash::TextLayout l = ash::layoutText(*font, std::string_view("Ayar\xC4\xB1\nMen\xC3\xBC"), s, r);
    ASSERT_EQ(l.lines.size(), 2u);
    const ash::UiRect b = l.bounds;
    switch (GetParam().column) {
    case 0: EXPECT_NEAR(b.min.x, r.min.x, 0.01f); break;
    case 1: EXPECT_NEAR(b.center().x, r.center().x, 0.01f); break;
    default: EXPECT_NEAR(b.max.x, r.max.x, 0.01f); break;
    }
    switch (GetParam().row) {
    // With y pointing up, the top row touches max.y and the bottom row min.y.
    case 0: EXPECT_NEAR(b.max.y, r.max.y, 0.01f); break;
    case 1: EXPECT_NEAR(b.center().y, r.center().y, 0.01f); break;
    default: EXPECT_NEAR(b.min.y, r.min.y, 0.01f); break;
    }
    // Every line is aligned on its own.
    for (const auto& line : l.lines) {
        const float x0 = l.glyphs[std::size_t(line.first)].pen.x;
        const float expected[3] = {r.min.x, r.center().x - line.width * 0.5f, r.max.x - line.width};
        EXPECT_NEAR(x0, expected[GetParam().column], 0.01f);
    }
}

// The six cases use each column twice and each row twice, so both axes are covered without listing
// all nine combinations.
INSTANTIATE_TEST_SUITE_P(All, Alignment,
    ::testing::Values(AlignCase{"TopLeft", ash::TextAlign::TopLeft, 0, 0}, AlignCase{"Top", ash::TextAlign::Top, 1, 0},
                      AlignCase{"Center", ash::TextAlign::Center, 1, 1}, AlignCase{"Right", ash::TextAlign::Right, 2, 1},
                      AlignCase{"BottomLeft", ash::TextAlign::BottomLeft, 0, 2},
                      AlignCase{"BottomRight", ash::TextAlign::BottomRight, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
