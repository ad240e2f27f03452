#pragma once
// 2D and world-space quads that the widget module fills every frame and the renderer draws
// after the 3D scene and post-processing (screen quads) or inside the 3D pass (world quads).
// A per-scene service: scene.service<ash::render::Overlay>().
#include <ash/core/Math.h>
#include <ash/core/Scene.h>
#include <ash/render/Texture.h>

#include <optional>
#include <vector>

namespace ash::render {

struct OverlayQuad {
    Vec2 min{0}, max{0};            // screen: pixels from the bottom-left; world: the quad's local plane (x, y)
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    Color color{1, 1, 1, 1};        // multiplies the texture
    const Texture* texture = nullptr;  // nullptr: plain colour
    std::optional<Vec4> clip;       // screen-space scissor (x0, y0, x1, y1), pixels
};

struct WorldQuadBatch {
    Mat4 world{1};                  // local plane to world (a world-space canvas)
    std::vector<OverlayQuad> quads;
};

class Overlay : public SceneService {
public:
    explicit Overlay(Scene& s) : SceneService(s) {}
    void clear() {
        screen.clear();
        world.clear();
    }
    // In draw order, back to front.
    std::vector<OverlayQuad> screen;
    std::vector<WorldQuadBatch> world;
};

}  // namespace ash::render
