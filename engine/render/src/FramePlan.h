#pragma once
// What one frame draws, worked out on the CPU: shared by every backend, so the headless
// renderer culls, picks lights, batches and counts exactly as the GL one does.
#include <ash/core/Math.h>
#include <ash/core/Scene.h>
#include <ash/render/Material.h>
#include <ash/render/Mesh.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>
#include <ash/render/Texture.h>

#include "CellView.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ash::render::detail {

constexpr int kMaxLights = 8;

struct LightData {
    int type = 0;  // LightType
    Vec3 position{0};
    Vec3 direction{0, 0, 1};
    Vec3 color{1};  // colour times intensity
    float range = 10;
    float cosOuter = 0, cosInner = 0;
    bool limited = false;  // lights only inside boxMin..boxMax
    Vec3 boxMin{0}, boxMax{0};
};

// One draw command: `instanceCount` copies of a sub-mesh with one material.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int submesh = 0;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    // The frame's lights (bits of FramePlan::lights) that reach every instance's bounds:
    // directional ones always, point and spot ones whose range touches the box.
    std::uint32_t lightMask = ~0u;
    // A skinned mesh's joint matrices (FramePlan::joints), one instance a batch; 0: not skinned.
    std::uint32_t firstJoint = 0, jointCount = 0;
};

struct OutlineDraw {
    const Mesh* mesh = nullptr;
    Mat4 world{1};
    Color color;
    float width = 3;
    // A skinned mesh's joint matrices (FramePlan::joints); 0: drawn unposed.
    std::uint32_t firstJoint = 0, jointCount = 0;
};

struct OverlayVertex {
    Vec2 position;  // screen pixels, or the world canvas's local plane
    Vec2 uv;
    Vec4 color;
};

struct OverlayBatch {
    const Texture* texture = nullptr;
    std::optional<Vec4> clip;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    Mat4 world{1};  // world batches only
};

struct PostParams {
    float exposure = 1, contrast = 1, saturation = 1;
    Vec3 tint{1};
    float vignette = 0, grain = 0;
    bool dither = false;
    int ditherLevels = 32;
    bool dithers() const { return dither && ditherLevels > 1; }
    // Vignette, grain or dither: the finished colour differs from pixel to pixel.
    bool variesByPixel() const { return vignette > 0 || grain > 0 || dithers(); }
};

struct FramePlan {
    int screenW = 1, screenH = 1;
    int fullW = 1, fullH = 1;      // the level's own resolution: the size the targets are made at
    int targetW = 1, targetH = 1;  // the part of them drawn this frame (the render scale)
    int renderScale = 100;         // percent of the level's resolution (RenderScale::inForce)
    float time = 0;
    QualityLevel quality;

    bool hasCamera = false;
    Mat4 view{1}, proj{1};
    Vec3 cameraPos{0};
    Color background{0, 0, 0, 1};
    bool fog = false;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 0, fogEnd = 1;
    Color ambient{0, 0, 0, 1};
    bool perPixel = true;
    bool hdr = false;
    bool msaa = true;

    std::vector<LightData> lights;
    int shadowLight = -1;  // index into lights, -1 without shadows
    Mat4 shadowViewProj{1};

    std::vector<Mat4> instances;  // model matrices, referenced by the batches
    std::vector<Mat4> joints;     // skinned batches' joint matrices (mesh bind space to object space)
    std::vector<DrawBatch> opaque, transparent, shadowCasters;
    std::vector<OutlineDraw> outlines;
    std::optional<PostParams> post;
    float brightness = 1;  // the player's display gamma (Display)

    std::vector<OverlayVertex> overlayVertices;
    std::vector<OverlayBatch> worldOverlay, screenOverlay;

    int renderers = 0, visible = 0, shadowRenderers = 0;
    CellView cells;  // what the camera sees through the cells' openings
};

// Fills `plan` for the scene's main camera at the current screen size and quality.
void buildPlan(Scene& scene, float time, FramePlan& plan);
// The draw calls and triangles the plan needs (the GL backend issues exactly these).
FrameStats countPlan(const FramePlan& plan);

}  // namespace ash::render::detail
