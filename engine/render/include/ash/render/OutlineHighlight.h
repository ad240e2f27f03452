#pragma once
// Draws a coloured outline around the meshes of its object (and its children). The colour's
// alpha is the outline's opacity; 0 hides it.
#include <ash/core/Component.h>
#include <ash/core/Math.h>

namespace ash::render {

class OutlineHighlight : public Component {
    ASH_COMPONENT(OutlineHighlight, Component)
public:
    Color outlineColor{1, 0.85f, 0.3f, 1};
    float width = 3;  // pixels of the window

    Color color() const { return outlineColor; }
    void setColor(Color c) { outlineColor = c; }
};

}  // namespace ash::render
