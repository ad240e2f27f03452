#pragma once
// A coloured, optionally textured rectangle that can be partly filled (gauges, the blood
// overlay, icons). fillAmount is clamped to 0..1 when drawn.
#include <ash/render/Texture.h>
#include <ash/ui/Visual.h>

#include <memory>

namespace ash {

// Horizontal grows from the left (reversed: from the right), Vertical from the bottom
// (reversed: from the top), Radial clockwise from twelve o'clock (reversed: anticlockwise).
enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Visual {
    ASH_COMPONENT(Image, Visual)
public:
    std::shared_ptr<render::Texture> texture;  // none: plain colour
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillReversed = false;

    void buildQuads(const UiRect& rect, Color tint, std::vector<render::OverlayQuad>& out) override;

    // Radial fills are drawn as this many columns (each exact in height; the sloped edge steps).
    static constexpr int kRadialColumns = 48;
};

}  // namespace ash

ASH_ENUM_NAMES(ash::FillMethod, "Horizontal", "Vertical", "Radial");
