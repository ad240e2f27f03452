/*
 * Derives picture positions, pick rays, culling planes and GL matrices from the object's transform
 * and the lens fields. The point, ray and plane methods work in a camera space with +Z ahead and
 * share tanHalf and effectiveAspect, so they agree on the picture's edges; viewMatrix flips Z for
 * GL. Nothing is cached: a moved transform shows in the next call.
 */
#include <ash/render/Camera.h>

#include <ash/core/Scene.h>
#include <ash/core/Transform.h>
#include <ash/render/Screen.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

namespace ash::render {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("aspect", &Camera::aspect)
        .field("isMain", &Camera::isMain)
        .field("clearColor", &Camera::clearColor)
        .field("renderingPath", &Camera::renderingPath)
        .field("allowHdr", &Camera::allowHdr)
        .field("allowMsaa", &Camera::allowMsaa);
}

// With several live cameras flagged isMain, the first in the scene's component order wins.
Camera* Camera::main(Scene& scene) {
    for (Component* c : scene.allComponents(typeOf<Camera>())) {
        auto* cam = static_cast<Camera*>(c);
        if (cam->isLive() && cam->isMain) return cam;
    }
    return nullptr;
}

float Camera::effectiveAspect() const { return aspect > 0 ? aspect : Screen::aspect(); }

namespace {
// The clamp keeps the tangent above zero and finite, as worldToViewport divides by it. 90 degrees
// gives 1.
float tanHalf(float fovDegrees) { return std::tan(glm::radians(glm::clamp(fovDegrees, 0.01f, 179.0f)) * 0.5f); }

// On the camera plane itself the projection has no finite answer: off-axis points go to the
// infinity of their side, the axis to the centre.
float divideByDepth(float v, float depth) {
    if (depth != 0) return v / depth;
    if (v == 0) return 0;
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}
}  // namespace

Vec3 Camera::worldToViewport(Vec3 world) const {
    const Transform& tr = transform();
    Vec3 local = glm::inverse(tr.rotation()) * (world - tr.position());
    float th = tanHalf(fieldOfView);
    float a = effectiveAspect();
    // At 90 degrees and aspect 2, local (2, 1, 2) gives x = 2 / 4 and y = 1 / 2, so both viewport
    // coordinates are 0.75.
    float x = divideByDepth(local.x, local.z * th * a);
    float y = divideByDepth(local.y, local.z * th);
    return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

bool Camera::inView(Vec3 world) const {
    const Vec3 v = worldToViewport(world);
    // A point behind the camera is divided by a negative depth and can land, mirrored, within
    // 0..1; the depth test rejects it.
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= 0;
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec3 v = worldToViewport(world);
    return {v.x * float(Screen::width()), v.y * float(Screen::height()), v.z};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    const Transform& tr = transform();
    float th = tanHalf(fieldOfView);
    Vec3 local{(viewport.x * 2 - 1) * th * effectiveAspect(), (viewport.y * 2 - 1) * th, 1};
    Vec3 dir = tr.rotation() * local;
    // The origin uses dir before normalising: its depth along the view axis is 1, so nearClip
    // times dir lies on the near plane even at the corners.
    return {tr.position() + dir * nearClip, glm::normalize(dir)};
}

ViewVolume Camera::viewVolume() const {
    const Transform& tr = transform();
    Quat q = tr.rotation();
    Vec3 p = tr.position();
    float th = tanHalf(fieldOfView);
    float tw = th * effectiveAspect();
    Vec3 f = q * vec::forward;
    auto side = [&](Vec3 localNormal) { return Plane::fromPointNormal(p, q * localNormal); };
    // Normals lean inward: a point on the left edge has x = -z * tw, and its dot product with (1,
    // 0, tw) is 0.
    return {
        side({1, 0, tw}),    // left
        side({-1, 0, tw}),   // right
        side({0, 1, th}),    // bottom
        side({0, -1, th}),   // top
        Plane::fromPointNormal(p + f * nearClip, f),
        Plane::fromPointNormal(p + f * farClip, -f),
    };
}

Mat4 Camera::viewMatrix() const {
    const Transform& tr = transform();
    Mat4 world = glm::translate(Mat4(1), tr.position()) * glm::mat4_cast(tr.rotation());
    // Our world is left-handed with +Z forward; GL's view space looks down -Z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    // Keeps 0 < n < f, since the perspective matrix divides by f - n.
    float n = std::max(nearClip, 1e-4f);
    float f = std::max(farClip, n * 1.001f);
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 0.01f, 179.0f)), aspectRatio, n, f);
}

}  // namespace ash::render
