#pragma once
// Where every live widget of a scene's screen canvases lies on the screen, for a run's report
// and for layout checks without a picture.
#include <ash/ui/UiRect.h>

#include <string>
#include <vector>

namespace ash {
class Scene;
}

namespace ash::ui {

struct WidgetBox {
    std::string path;     // the object's path from the scene root
    UiRect screen;        // pixels from the window's bottom-left, y up
    std::string kind;     // "Button", "Toggle", "Slider", "Dropdown", "Text", "Image", "Handler" or ""
    bool interactive;     // a widget that takes the focus, or an object with a pointer handler
    int canvasOrder;      // the root canvas's sortOrder
    float opacity;        // its Image's alpha; 0 without one
    bool blocksPointers;  // its Image is a raycast target
};

// Every active object with a RectLayout under a live root screen canvas, back to front (the
// drawing order: canvases by sortOrder, then parents before children, earlier siblings first).
std::vector<WidgetBox> widgetBoxes(const Scene& scene);

// JSON: {"screen": [w, h], "safeArea": [x, y, w, h], "pixelsPerDp": p, "widgets": [{"path",
// "kind", "interactive", "opacity", "blocksPointers", "screenRect": [x, y, width, height]}, ...]}
// (back to front; pixels from the window's bottom-left, y up).
std::string layoutReport(const Scene& scene);

}  // namespace ash::ui
