#pragma once
// The widget system of a scene (made when the first canvas is enabled). In the input phase it
// routes pointer events (touch fingers, and the left mouse button as pointer -1 while the
// cursor is free) and the menu keys to the widgets; after the frame's late steps it brings the
// widgets in line with their state and fills the scene's render::Overlay from the live canvases.
// Works headless: only the drawing of the overlay needs a renderer.
//
// Routing: a press goes to the top-most raycast target under it, then up its parents to the
// first object with a live PointerHandler (every live handler on that object gets it). That
// object keeps receiving the pointer's drags and its release while the pointer is held, even
// outside it. A press over no widget is captured by nothing, and its drags go nowhere.
// Keys (cursor free only): Tab / Shift+Tab and Up/Down move the focus through the interactable
// widgets in drawing order, Left/Right step a focused slider or dropdown (else move the focus),
// Return activates the focused widget.
#include <ash/core/Scene.h>
#include <ash/ui/PointerHandler.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/UiRect.h>

#include <map>
#include <optional>
#include <vector>

namespace ash::render {
class Overlay;
struct OverlayQuad;
}

namespace ash {

class Canvas;
class Dropdown;
class Visual;
class Widget;

class UiSystem final : public SceneService {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    void run(Phase phase, float dt) override;
    int order() const override { return -100; }

    struct Hit {
        SceneObject* object = nullptr;  // the raycast target's object
        Visual* visual = nullptr;
        Canvas* canvas = nullptr;
        explicit operator bool() const { return object != nullptr; }
    };
    // The top-most raycast target at a screen point (layout as of the last update).
    Hit raycast(Vec2 screen) const;
    bool isOverWidget(Vec2 screen) const { return bool(raycast(screen)); }
    // The object receiving a held pointer's events (nullptr when none or not held).
    SceneObject* capturedBy(int pointerId) const;

    Widget* focused() const;
    void setFocus(Widget* w);
    Dropdown* openDropdown() const;

    // Root canvases in drawing order (screen canvases, then world canvases).
    std::vector<Canvas*> canvases() const;

    // Steps of run(), callable alone.
    void updateLayout();  // widget sync, then the drawing lists of every canvas
    void routeInput();
    void fillOverlay(render::Overlay& overlay);

    // Kept by Canvas.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void dropdownOpened(Dropdown& d);

private:
    struct Item {
        Ref<Visual> visual;
        Ref<SceneObject> object;
        UiRect rect;       // own space
        UiAffine toCanvas;
    };
    struct CanvasFrame {
        Ref<Canvas> canvas;
        std::vector<Item> items;  // back to front
        std::vector<Ref<Widget>> widgets;
    };
    struct Capture {
        Ref<SceneObject> target;
        Ref<Canvas> canvas;
        Ref<Dropdown> list;  // a press on an open dropdown's list
        int row = -1;
        Vec2 press{0}, last{0};
    };
    enum class Kind { Press, Drag, Release };

    void collect(CanvasFrame& frame, SceneObject& obj, const UiPlacement& here);
    std::vector<Canvas*> sortedRoots() const;
    void press(int id, Vec2 pos);
    void drag(int id, Vec2 pos);
    void release(int id, Vec2 pos);
    void deliver(Capture& c, int id, Vec2 pos, Kind kind);
    void keys();
    void moveFocus(int direction);
    std::vector<Widget*> focusable() const;
    void buildCanvas(const CanvasFrame& frame, std::vector<render::OverlayQuad>& quads) const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<CanvasFrame> frames_;
    std::map<int, Capture> captures_;
    Ref<Widget> focus_;
    Ref<Dropdown> open_;
    bool mouseHeld_ = false;
    Vec2 mouseLast_{0};
    Vec2 mouseSeen_{0};
};

}  // namespace ash
