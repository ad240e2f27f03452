#pragma once
// Pointer events from the widget layer. A behaviour that wants them (an on-screen stick, a look
// pad) also derives from PointerHandler; the widget system finds it on the object under a press
// and keeps sending that pointer's drag and release to it while the pointer is held, even after
// the pointer has left the object.
#include <ash/core/Math.h>

namespace ash::render {
class Camera;
}

namespace ash {

class Canvas;
class SceneObject;

struct PointerInfo {
    int pointerId = -1;          // a finger id; -1 is the mouse
    Vec2 position{0};            // screen pixels from the bottom-left
    Vec2 pressPosition{0};       // where this pointer went down
    Vec2 delta{0};               // since this pointer's previous event
    // The camera that belongs to the press: nullptr on overlay canvases (screen space),
    // the world canvas's event camera otherwise. Pass it to RectLayout::screenToLocal.
    const render::Camera* camera = nullptr;
    Canvas* canvas = nullptr;    // the root canvas of the pressed widget
    SceneObject* target = nullptr;  // the object receiving the events
    // The top-most raycast target under the pointer now (nullptr over nothing).
    SceneObject* hit = nullptr;
    // The pointer is over the target or one of its descendants (a release here is a click).
    bool overTarget = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerPress(const PointerInfo& e) { (void)e; }
    virtual void onPointerDrag(const PointerInfo& e) { (void)e; }
    virtual void onPointerRelease(const PointerInfo& e) { (void)e; }
};

}  // namespace ash
