#pragma once
// A camera: a perspective view from its object along the object's forward (+Z) axis.
// The scene's main camera is the one drawn; other cameras serve their projection only (an
// enemy's field of view).
#include <ash/core/Component.h>
#include <ash/core/Math.h>
#include <ash/render/Geometry.h>

namespace ash {
class Scene;
}

namespace ash::render {

// How the main camera is lit. ProjectDefault takes the quality level's choice; PerVertex lights
// at the vertices (cheap, the look of older hardware); PerPixel lights every pixel with every
// light of the frame (the full path).
enum class RenderingPath { ProjectDefault, PerVertex, PerPixel };

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

class Camera : public Component {
    ASH_COMPONENT(Camera, Component)
public:
    float fieldOfView = 60;   // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float aspect = 0;         // width / height; 0 follows the screen
    bool isMain = false;      // the camera the renderer draws (the first live one)
    Color clearColor{0, 0, 0, 1};  // the background when fog is off (fog fills it otherwise)
    RenderingPath renderingPath = RenderingPath::ProjectDefault;
    // Render into a floating-point target and tone-map it (the renderer falls back to 8 bits
    // where the hardware cannot).
    bool allowHdr = false;
    bool allowMsaa = true;

    // The first live camera flagged main, else nullptr.
    static Camera* main(Scene& scene);

    float effectiveAspect() const;
    // World point to viewport: x and y from 0 to 1 across the view, from the bottom-left; z the
    // depth in world units along the view axis (negative behind the camera).
    Vec3 worldToViewport(Vec3 world) const;
    // The point is in the picture: inside the view across (edges included) and not behind.
    bool inView(Vec3 world) const;
    // Viewport point to window pixels (same origin).
    Vec3 worldToScreen(Vec3 world) const;
    // A ray from the near plane through a viewport point (0..1, bottom-left).
    Ray viewportPointToRay(Vec2 viewport) const;
    // The six planes of the view volume in world space, normals inward: left, right, bottom,
    // top, near, far.
    ViewVolume viewVolume() const;

    // GL-style matrices: view space is right-handed (the camera looks down -Z), clip depth -1..1.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspectRatio) const;
    Mat4 projectionMatrix() const { return projectionMatrix(effectiveAspect()); }
};

}  // namespace ash::render

ASH_ENUM_NAMES(ash::render::RenderingPath, "ProjectDefault", "PerVertex", "PerPixel");
