#pragma once
// The rectangle of a widget inside its parent's rectangle. Anchors are fractions of the parent
// rectangle (0,0 bottom-left .. 1,1 top-right); equal anchors pin a point, apart anchors
// stretch. The widget's size is the anchors' span plus sizeDelta; the pivot (fractions of the
// widget) sits at the anchor point plus anchoredPosition. Units are the root canvas's units.
// Objects under a canvas without a RectLayout fill their parent's rectangle.
#include <ash/core/Component.h>
#include <ash/ui/UiRect.h>

#include <optional>

namespace ash::render {
class Camera;
}

namespace ash {

class Canvas;
class SceneObject;

// A rectangle in its own space (origin at its pivot) and the map from that space to the
// root canvas's space.
struct UiPlacement {
    UiRect rect;
    UiAffine toCanvas;
};

class RectLayout final : public Component {
    ASH_COMPONENT(RectLayout, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 scale{1, 1, 1};  // x and y scale the widget and its children about the pivot; z is kept for layouts
    // Anchored to the whole screen rather than the parent's rectangle: a shade on a canvas kept
    // inside the safe area that must still cover the notch's side and the bars. Screen canvases
    // only; elsewhere the parent's rectangle is used.
    bool reachScreenEdges = false;

    // The rectangle in its own space, from the parent chain up to the root canvas.
    UiRect rect() const { return placement().rect; }
    Vec2 size() const { return rect().size(); }
    UiPlacement placement() const;
    // The root canvas this rectangle belongs to, or nullptr.
    Canvas* canvas() const;

    // On-screen box in pixels from the bottom-left (world canvases: the box of the projected
    // corners, through `camera` or the canvas's event camera). Empty without a canvas.
    UiRect screenRect(const render::Camera* camera = nullptr) const;
    // A screen point in this rectangle's own space (origin at the pivot). None when there is no
    // canvas, the rectangle is collapsed to zero scale, or (world canvases) the ray from the
    // camera misses the canvas plane.
    std::optional<Vec2> screenToLocal(Vec2 screen, const render::Camera* camera = nullptr) const;
    bool containsScreenPoint(Vec2 screen, const render::Camera* camera = nullptr) const;
    std::optional<Vec2> localToScreen(Vec2 local, const render::Camera* camera = nullptr) const;

    // Layout rule: a child's placement inside a parent rectangle (child nullptr: fill it).
    static UiPlacement place(const UiRect& parentRect, const RectLayout* child, UiAffine& childToParent);
    // The rectangle a child is anchored in, in its parent's space: the parent's own, or the
    // whole screen for a child that reaches the screen's edges (`parentToCanvas`: the parent's
    // map to its root canvas).
    static UiRect anchorRect(const UiRect& parentRect, const UiAffine& parentToCanvas, const SceneObject& child);
};

// The placement of any object under a canvas (with or without a RectLayout). An object
// outside every canvas gets its own sizeDelta rectangle and the identity map.
UiPlacement placementOf(const SceneObject& obj);
// The top-most canvas on or above an object, or nullptr.
Canvas* rootCanvasOf(const SceneObject& obj);
// A screen point in an object's own rectangle space (see RectLayout::screenToLocal).
std::optional<Vec2> screenToLocal(const SceneObject& obj, Vec2 screen, const render::Camera* camera = nullptr);

}  // namespace ash
