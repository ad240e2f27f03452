#pragma once
// Base of the widgets that draw: a colour and whether pointer presses stop at it.
#include <ash/core/Component.h>
#include <ash/render/Overlay.h>
#include <ash/ui/UiRect.h>

#include <vector>

namespace ash {

class Visual : public Component {
public:
    static void describe(TypeBuilder<Visual>& t);

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // presses over it reach its object (a transparent pad still counts)

    // Appends the quads that draw it in its own rectangle's space (origin at the pivot),
    // with the colour multiplied by `tint`. Texture-less quads are plain colour.
    virtual void buildQuads(const UiRect& rect, Color tint, std::vector<render::OverlayQuad>& out) = 0;

protected:
    Visual() = default;
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace ash
