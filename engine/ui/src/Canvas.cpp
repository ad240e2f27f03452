#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/render/Camera.h>
#include <ash/render/Screen.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/ScreenMetrics.h>
#include <ash/ui/UiSystem.h>

#include <algorithm>
#include <cmath>

namespace ash {

Vec2 screenSize() { return {float(render::Screen::width()), float(render::Screen::height())}; }

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("mode", &Canvas::mode)
        .field("sortOrder", &Canvas::sortOrder)
        .field("scaleWithScreen", &Canvas::scaleWithScreen)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("constantScale", &Canvas::constantScale)
        .field("fitReference", &Canvas::fitReference)
        .field("insideSafeArea", &Canvas::insideSafeArea)
        .field("eventCamera", &Canvas::eventCamera);
}

bool Canvas::isRoot() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) top = c;
    return top;
}

UiRect Canvas::screenRegion() const {
    if (insideSafeArea) return ui::safeArea();
    return UiRect::fromMinSize(Vec2(0), screenSize());
}

float Canvas::scaleFactor() const {
    if (mode == CanvasMode::World) return 1;
    if (!scaleWithScreen) return constantScale > 0 ? constantScale : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const Vec2 s = screenRegion().size();
    if (fitReference) return std::min(s.x / referenceResolution.x, s.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A logarithmic blend: halfway between twice as wide and half as tall is 1, not 1.25.
    const float lw = std::log2(s.x / referenceResolution.x), lh = std::log2(s.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

UiRect Canvas::rootRect() const {
    if (mode == CanvasMode::Screen) {
        const Vec2 size = screenRegion().size() / scaleFactor();
        return UiRect::fromMinSize(-size * 0.5f, size);
    }
    const auto* rt = getComponent<RectLayout>();
    const Vec2 size = rt ? rt->sizeDelta : Vec2(100);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    return UiRect::fromMinSize(-pivot * size, size);
}

UiAffine Canvas::canvasToScreen() const {
    if (mode == CanvasMode::World) return {};
    return UiAffine{screenRegion().center(), Vec2(scaleFactor())};
}

Mat4 Canvas::planeToWorld() const { return transform().localToWorld(); }

const render::Camera* Canvas::camera() const {
    if (mode == CanvasMode::Screen) return nullptr;
    if (auto* c = eventCamera.get()) return c;
    return render::Camera::main(scene());
}

std::optional<Vec2> Canvas::screenToCanvas(Vec2 screen, const render::Camera* cam) const {
    if (mode == CanvasMode::Screen) {
        auto inv = canvasToScreen().inverse();
        if (!inv) return std::nullopt;
        return inv->apply(screen);
    }
    if (!cam) cam = camera();
    if (!cam) return std::nullopt;
    const Vec2 size = screenSize();
    const render::Ray ray = cam->viewportPointToRay(screen / size);
    // Into the canvas plane's own space, where the plane is z = 0.
    const Mat4 inv = glm::inverse(planeToWorld());
    const Vec3 o = Vec3(inv * Vec4(ray.origin, 1));
    const Vec3 d = Vec3(inv * Vec4(ray.direction, 0));
    if (std::abs(d.z) < 1e-9f) return std::nullopt;
    const float t = -o.z / d.z;
    if (t < 0) return std::nullopt;
    const Vec3 p = o + d * t;
    return Vec2(p.x, p.y);
}

std::optional<Vec2> Canvas::canvasToScreen(Vec2 p, const render::Camera* cam) const {
    if (mode == CanvasMode::Screen) return canvasToScreen().apply(p);
    if (!cam) cam = camera();
    if (!cam) return std::nullopt;
    const Vec3 s = cam->worldToScreen(Vec3(planeToWorld() * Vec4(p, 0, 1)));
    if (s.z <= 0) return std::nullopt;
    return Vec2(s.x, s.y);
}

void Canvas::onEnabled() { scene().service<UiSystem>().addCanvas(*this); }

void Canvas::onDisabled() {
    if (auto* ui = scene().findService<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace ash
