#pragma once
// The root of a widget tree. A screen canvas lies over the whole window and scales with it;
// a world canvas is a rectangle in the 3D scene (placed by its object's Transform, one canvas
// unit per local unit; its RectLayout's sizeDelta and pivot give its rectangle).
// A canvas below another canvas is part of that one's tree (its own settings are not used).
#include <ash/core/Component.h>
#include <ash/ui/UiRect.h>

#include <optional>

namespace ash::render {
class Camera;
}

namespace ash {

enum class CanvasMode { Screen, World };

class Canvas final : public Component {
    ASH_COMPONENT(Canvas, Component)
public:
    CanvasMode mode = CanvasMode::Screen;
    int sortOrder = 0;  // higher draws later (on top) and is hit first
    // Screen canvases: with scaleWithScreen the canvas is laid out at referenceResolution and
    // scaled to the window; matchWidthOrHeight 0 follows the width, 1 the height, between blends
    // them logarithmically. Without it, one canvas unit is constantScale pixels.
    bool scaleWithScreen = true;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1;
    // With scaleWithScreen: the scale that fits the whole reference rectangle inside the window
    // (the smaller of the two ratios), so a layout made for it is never cut on a wider, taller
    // or narrower screen; the spare room goes to the anchors. matchWidthOrHeight is then unused.
    bool fitReference = false;
    // Lay out in the safe area (ui::safeArea(): clear of a phone's notch and bars) rather than
    // the whole window; the scale follows the safe area's size too. Backgrounds that should
    // cover the whole screen go on a canvas without it.
    bool insideSafeArea = false;
    // World canvases: the camera whose pointer rays reach this canvas (none: the main camera).
    Ref<render::Camera> eventCamera;

    bool isRoot() const;             // no canvas above it
    Canvas* rootCanvas() const;      // the top-most canvas of this tree (this one when root)
    float scaleFactor() const;       // screen canvases: pixels per canvas unit; world: 1
    UiRect rootRect() const;         // the canvas rectangle in canvas units
    UiAffine canvasToScreen() const; // screen canvases: canvas units to pixels
    Mat4 planeToWorld() const;       // world canvases: canvas plane (x, y, 0) to world
    // Screen canvases: the window, or its safe area, in screen pixels.
    UiRect screenRegion() const;
    // The camera that belongs to events on this canvas: nullptr for screen canvases.
    const render::Camera* camera() const;
    // A screen point in canvas units; world canvases cast a ray from `cam` (nullptr: camera()).
    std::optional<Vec2> screenToCanvas(Vec2 screen, const render::Camera* cam = nullptr) const;
    std::optional<Vec2> canvasToScreen(Vec2 p, const render::Camera* cam = nullptr) const;

protected:
    void onEnabled() override;
    void onDisabled() override;
};

// The window size in pixels (the render module's screen; 1280 x 720 headless).
Vec2 screenSize();

}  // namespace ash

#include <ash/core/Reflect.h>
ASH_ENUM_NAMES(ash::CanvasMode, "Screen", "World");
