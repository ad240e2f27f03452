#pragma once
// A TrueType font and its glyph atlas. Glyphs are rasterised once, at kBakeSize pixels per em,
// into one RGBA atlas (white, coverage in alpha) the first time a layout asks for them, so any
// letter the font has (Turkish, Cyrillic, Greek, ...) renders without a fixed character set.
#include <ash/core/Asset.h>
#include <ash/render/Texture.h>
#include <ash/ui/UiRect.h>

#include <memory>
#include <string>

namespace ash {

struct GlyphInfo {
    bool inFont = false;  // false: the font has no such letter and its missing-glyph box is used
    float advance = 0;    // pen advance at kBakeSize
    UiRect box;           // ink box relative to the pen on the baseline, y up, at kBakeSize; empty for blanks
    Vec2 uvMin{0}, uvMax{0};  // atlas coordinates of the ink box (uvMin at its bottom-left)
};

class Font final : public Asset {
public:
    static constexpr const char* kAssetKind = "Font";
    // The font of labels that name none: this asset, else the system copy of the same file.
    static constexpr const char* kDefaultPath = "fonts/DejaVuSans.ttf";
    static constexpr const char* kSystemPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakeSize = 48;
    static constexpr int kMaxAtlasSize = 2048;

    // nullptr with `error` set when the data is not a usable TrueType font.
    static std::shared_ptr<Font> fromData(std::string ttf, std::string& error);
    // The default font of these assets (loaded once and kept in the asset cache); nullptr, with
    // one error in the log, when neither the asset nor the system file can be read.
    static std::shared_ptr<Font> defaultFont(Assets& assets);
    // The asset loader of kind "Font" (reads through Assets::readFile).
    static std::shared_ptr<Asset> load(Assets& assets, const std::string& path, std::string& error);
    // Counts atlas re-packs of every font (a frame's drawing is rebuilt when it moved).
    static unsigned repackCount();

    ~Font() override;

    // Vertical metrics for text of `size` units per em.
    float ascent(float size) const;   // above the baseline, positive
    float descent(float size) const;  // below the baseline, negative
    float lineHeight(float size) const;

    bool hasGlyph(char32_t cp) const;
    // The glyph's metrics and atlas place (rasterised on first use).
    const GlyphInfo& glyph(char32_t cp);
    float kerning(char32_t left, char32_t right) const;  // at kBakeSize

    const std::shared_ptr<render::Texture>& atlas() const { return atlas_; }
    // Bumped when the atlas is re-packed (it grew): every glyph's uv may have moved.
    unsigned generation() const { return generation_; }
    std::size_t glyphCount() const;

private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<render::Texture> atlas_;
    unsigned generation_ = 1;
    void repack(int newSize);
    bool place(char32_t cp, GlyphInfo& g);
};

}  // namespace ash
