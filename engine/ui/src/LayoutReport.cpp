#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/render/Screen.h>
#include <ash/ui/Button.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Image.h>
#include <ash/ui/LayoutReport.h>
#include <ash/ui/PointerHandler.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/ScreenMetrics.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>
#include <ash/ui/UiSystem.h>
#include <ash/ui/Widget.h>

#include <nlohmann/json.hpp>

namespace ash::ui {
namespace {

// A game's own pointer handler (a stick, a look pad); widgets are handlers too but say so.
bool hasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const PointerHandler*>(c.get()) && !dynamic_cast<const Widget*>(c.get()) && c->enabled())
            return true;
    return false;
}

std::string kindOf(const SceneObject& o) {
    if (o.getComponent<Button>()) return "Button";
    if (o.getComponent<Toggle>()) return "Toggle";
    if (o.getComponent<Slider>()) return "Slider";
    if (o.getComponent<Dropdown>()) return "Dropdown";
    if (o.getComponent<Text>()) return "Text";
    if (hasHandler(o)) return "Handler";
    if (o.getComponent<Image>()) return "Image";
    return "";
}

nlohmann::json rectJson(const UiRect& r) { return nlohmann::json::array({r.min.x, r.min.y, r.width(), r.height()}); }

void collect(const SceneObject& o, const Canvas& canvas, std::vector<WidgetBox>& out) {
    if (!o.activeInHierarchy()) return;
    if (const auto* rect = o.getComponent<RectLayout>()) {
        WidgetBox b;
        b.path = o.path();
        b.screen = rect->screenRect();
        b.kind = kindOf(o);
        const auto* widget = o.getComponent<Widget>();
        b.interactive = (widget && widget->interactable) || hasHandler(o);
        b.canvasOrder = canvas.sortOrder;
        const auto* image = o.getComponent<Image>();
        b.opacity = image && image->enabled() ? image->color.a : 0;
        b.blocksPointers = image && image->enabled() && image->raycastTarget;
        out.push_back(std::move(b));
    }
    for (const SceneObject* c : o.children()) collect(*c, canvas, out);
}

}  // namespace

std::vector<WidgetBox> widgetBoxes(const Scene& scene) {
    std::vector<WidgetBox> out;
    const auto* ui = scene.findService<UiSystem>();
    if (!ui) return out;
    for (const Canvas* canvas : ui->canvases())
        if (canvas->mode == CanvasMode::Screen) collect(canvas->object(), *canvas, out);
    return out;
}

std::string layoutReport(const Scene& scene) {
    nlohmann::json widgets = nlohmann::json::array();
    for (const WidgetBox& b : widgetBoxes(scene))
        widgets.push_back({{"path", b.path}, {"kind", b.kind}, {"interactive", b.interactive},
                           {"opacity", b.opacity}, {"blocksPointers", b.blocksPointers},
                           {"screenRect", rectJson(b.screen)}});
    nlohmann::json doc = {{"screen", {render::Screen::width(), render::Screen::height()}},
                          {"safeArea", rectJson(safeArea())},
                          {"pixelsPerDp", pixelsPerDp()},
                          {"widgets", widgets}};
    return doc.dump();
}

}  // namespace ash::ui
