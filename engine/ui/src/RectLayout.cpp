#include <ash/core/SceneObject.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/RectLayout.h>

namespace ash {

void RectLayout::describe(TypeBuilder<RectLayout>& t) {
    t.field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("sizeDelta", &RectLayout::sizeDelta)
        .field("scale", &RectLayout::scale)
        .field("reachScreenEdges", &RectLayout::reachScreenEdges);
}

UiRect RectLayout::anchorRect(const UiRect& parentRect, const UiAffine& parentToCanvas, const SceneObject& child) {
    const auto* rt = child.getComponent<RectLayout>();
    if (!rt || !rt->reachScreenEdges) return parentRect;
    const Canvas* canvas = rootCanvasOf(child);
    if (!canvas || canvas->mode != CanvasMode::Screen) return parentRect;
    const auto toParent = parentToCanvas.inverse();
    const auto toCanvas = canvas->canvasToScreen().inverse();
    if (!toParent || !toCanvas) return parentRect;
    return toParent->apply(toCanvas->apply(UiRect::fromMinSize(Vec2(0), screenSize())));
}

UiPlacement RectLayout::place(const UiRect& parentRect, const RectLayout* c, UiAffine& childToParent) {
    const Vec2 amin = c ? c->anchorMin : Vec2(0);
    const Vec2 amax = c ? c->anchorMax : Vec2(1);
    const Vec2 delta = c ? c->sizeDelta : Vec2(0);
    const Vec2 pivot = c ? c->pivot : Vec2(0.5f);
    const Vec2 pos = c ? c->anchoredPosition : Vec2(0);
    const Vec2 scale = c ? Vec2(c->scale) : Vec2(1);
    const Vec2 a0 = parentRect.min + amin * parentRect.size();
    const Vec2 a1 = parentRect.min + amax * parentRect.size();
    const Vec2 size = (a1 - a0) + delta;
    childToParent = UiAffine{a0 + (a1 - a0) * pivot + pos, scale};
    return {UiRect::fromMinSize(-pivot * size, size), UiAffine{}};
}

UiPlacement placementOf(const SceneObject& obj) {
    if (auto* c = obj.getComponent<Canvas>(); c && c->isRoot()) return {c->rootRect(), UiAffine{}};
    auto* rt = obj.getComponent<RectLayout>();
    SceneObject* parent = obj.parent();
    if (!parent) {
        const Vec2 size = rt ? rt->sizeDelta : Vec2(100);
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        return {UiRect::fromMinSize(-pivot * size, size), UiAffine{}};
    }
    const UiPlacement up = placementOf(*parent);
    UiAffine toParent;
    UiPlacement mine = RectLayout::place(RectLayout::anchorRect(up.rect, up.toCanvas, obj), rt, toParent);
    mine.toCanvas = up.toCanvas * toParent;
    return mine;
}

UiPlacement RectLayout::placement() const { return placementOf(object()); }

Canvas* rootCanvasOf(const SceneObject& obj) {
    Canvas* top = nullptr;
    for (const SceneObject* o = &obj; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) top = c;
    return top;
}

std::optional<Vec2> screenToLocal(const SceneObject& obj, Vec2 screen, const render::Camera* camera) {
    Canvas* cv = rootCanvasOf(obj);
    if (!cv) return std::nullopt;
    auto q = cv->screenToCanvas(screen, camera);
    if (!q) return std::nullopt;
    auto inv = placementOf(obj).toCanvas.inverse();
    if (!inv) return std::nullopt;
    return inv->apply(*q);
}

Canvas* RectLayout::canvas() const { return rootCanvasOf(object()); }

UiRect RectLayout::screenRect(const render::Camera* camera) const {
    Canvas* cv = canvas();
    if (!cv) return {};
    const UiPlacement p = placement();
    if (cv->mode == CanvasMode::Screen) return cv->canvasToScreen().apply(p.toCanvas.apply(p.rect));
    const Vec2 corners[4] = {p.rect.min, {p.rect.max.x, p.rect.min.y}, p.rect.max, {p.rect.min.x, p.rect.max.y}};
    UiRect box{Vec2(1e30f), Vec2(-1e30f)};
    for (Vec2 c : corners) {
        auto s = cv->canvasToScreen(p.toCanvas.apply(c), camera);
        if (!s) return {};
        box.min = glm::min(box.min, *s);
        box.max = glm::max(box.max, *s);
    }
    return box;
}

std::optional<Vec2> RectLayout::screenToLocal(Vec2 screen, const render::Camera* camera) const {
    return ash::screenToLocal(object(), screen, camera);
}

bool RectLayout::containsScreenPoint(Vec2 screen, const render::Camera* camera) const {
    auto local = screenToLocal(screen, camera);
    return local && rect().contains(*local);
}

std::optional<Vec2> RectLayout::localToScreen(Vec2 local, const render::Camera* camera) const {
    Canvas* cv = canvas();
    if (!cv) return std::nullopt;
    return cv->canvasToScreen(placement().toCanvas.apply(local), camera);
}

}  // namespace ash
