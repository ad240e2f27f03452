#pragma once
// The OpenGL backend's types, shared by its resource code (GLBackend.cpp) and its passes
// (GLFrame.cpp).
#include <ash/render/Render.h>

#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../RenderBackend.h"
#include "ShadowCache.h"

namespace ash::render::gl {

using detail::DrawBatch;
using detail::FramePlan;

// GPU objects of assets are freed through this queue on the render thread, and only while the
// backend (and its context) lives.
struct DeleteQueue {
    bool alive = true;
    std::vector<GLuint> buffers, arrays, textures;
};

struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint skinVbo = 0;  // joints and weights, for skinned meshes only
    std::shared_ptr<DeleteQueue> queue;
    ~GLMesh() {
        if (!queue->alive) return;
        queue->arrays.push_back(vao);
        queue->buffers.push_back(vbo);
        queue->buffers.push_back(ibo);
        if (skinVbo) queue->buffers.push_back(skinVbo);
    }
};

struct GLTexture {
    GLuint tex = 0;
    bool mips = false;
    std::shared_ptr<DeleteQueue> queue;
    ~GLTexture() {
        if (queue->alive) queue->textures.push_back(tex);
    }
};

// The lights of one batch as the shader loops over them. Per vertex: grouped by type. Per
// pixel: the directional ones, then (with `grid`) every point and spot light of the frame, which
// the light grid picks from.
struct LightSet {
    int dir = 0, point = 0, spot = 0;
    bool grid = false;
    int n = 0;                                    // lights loaded
    int shadowType = -1;                          // the type whose light takes the shadow map, -1: none
    int shadowIndex = -1;                         // its place in `order` (grid lights)
    std::array<int, detail::kMaxLights> order{};  // indices into the plan's lights
};

// Up to this many point and spot lights on one batch are looped over directly; more go through
// the light grid (at most four a pixel).
constexpr int kFixedLocalLights = 4;

LightSet lightSetOf(const FramePlan& plan, std::uint32_t mask, bool shadows);

// A depth texture of `size` texels a side, read by a compare, and its framebuffer (both made
// again).
void makeShadowMap(int size, GLuint& tex, GLuint& fbo);

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    unsigned frameStamp = 0;
    const Material* material = nullptr;  // the material whose values are loaded
    std::uint32_t materialVersion = 0;
    std::array<int, detail::kMaxLights> lights{};  // the light order loaded this frame
    bool lightsLoaded = false;
    GLint u(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

// Fog is linear from its start to its end: the shaders take 1 / (end - start).
inline float fogScale(const FramePlan& plan) { return 1.0f / std::max(plan.fogEnd - plan.fogStart, 1e-4f); }

class GLBackend final : public RenderBackend {
public:
    explicit GLBackend(bool es) : es_(es), queue_(std::make_shared<DeleteQueue>()) {}
    ~GLBackend() override;

    bool init(std::string& error);
    void draw(const FramePlan& plan, FrameStats& stats) override;
    bool capture(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void finish() override { glFinish(); }
    void countFragments(bool on) override { countFragments_ = on && !es_; }

private:
    Program* program(const std::string& key, const char* vs, const char* fs, const std::string& defines);
    Program* sceneProgram(int variant, const LightSet& lights);
    Program* postProgram(int variant);
    Program* finishedProgram(const char* name, const char* vs, const char* fs, int finish);
    Program* depthProgram(bool skinned);
    Program* outlineProgram(bool skinned);
    void jointUniforms(Program& p, const FramePlan& plan, std::uint32_t first, std::uint32_t count);
    void finishUniforms(Program& p, const FramePlan& plan);
    void present(const FramePlan& plan);
    void lightUniforms(Program& p, const FramePlan& plan, const LightSet& set);
    void buildLightGrid(const FramePlan& plan);
    GLMesh* meshFor(const Mesh& m);
    GLuint textureFor(const Texture* t, GLuint& sampler);
    GLuint sampler(bool repeat, bool nearest, bool mips, int aniso);
    void ensureTargets(const FramePlan& plan);
    void ensureShadowMap(int size);
    void drawCasters(const FramePlan& plan, const std::vector<std::size_t>& which, int& calls, int& triangles);
    void flushDeletes();
    void drawBatch(const DrawBatch& b);
    void bindInstances(GLMesh& m, std::uint32_t first);
    void frameUniforms(Program& p, const FramePlan& plan);
    void materialUniforms(Program& p, const Material& m);
    void drawOverlay(const FramePlan& plan, const std::vector<detail::OverlayBatch>& batches, const Mat4& matrix, bool fog);
    void drawBatches(const FramePlan& plan, const std::vector<DrawBatch>& list, bool blend, bool shadows);

    // The frame, pass by pass (GLFrame.cpp).
    void useFinish(int finish);
    void uploadFrame(const FramePlan& plan);
    bool drawShadows(const FramePlan& plan, FrameStats& stats);
    void beginScene(const FramePlan& plan, bool shadows);
    void drawOpaque(const FramePlan& plan, bool shadows);
    void drawOutlines(const FramePlan& plan);
    void drawTransparent(const FramePlan& plan, bool shadows);
    void drawFinishing(const FramePlan& plan);
    void drawScreenWidgets(const FramePlan& plan);

    bool es_;
    std::shared_ptr<DeleteQueue> queue_;
    std::map<std::string, Program> programs_;
    std::map<int, GLuint> samplers_;
    float maxAniso_ = 1;
    int maxSamples_ = 0;
    int finish_ = 0;  // the frame's finishing bits (FinishVariant)
    GLuint white_ = 0;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0;
    std::size_t overlayCapacity_ = 0;
    unsigned frame_ = 0;
    bool reportedError_ = false;
    bool countFragments_ = false;
    GLuint fragmentQuery_ = 0;

    struct Targets {
        int w = 0, h = 0, samples = 0, wantedSamples = 0;  // w, h: the size they are made at
        int drawW = 0, drawH = 0;                          // the part this frame draws
        bool nearest = false;
        GLuint fbo = 0, color = 0, depth = 0;
        GLuint msFbo = 0, msColor = 0, msDepth = 0;
    } t_;
    // The shadow map of the still casters (kept while they hold still), and, made once a caster
    // moves, a copy of it with the moving casters drawn over it.
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint movingShadowFbo_ = 0, movingShadowTex_ = 0;
    GLuint sampledShadowTex_ = 0;  // the one the frame reads
    int shadowSize_ = 0;
    ShadowCache shadowCache_;
    // The light grid over the floor plan (RGBA8UI: up to four light indices a cell, 255: none).
    GLuint gridTex_ = 0;
    int gridW_ = 0, gridH_ = 0;
    Vec3 gridParams_{0, 0, 1};  // origin x, origin z, 1 / cell size
    std::vector<std::uint8_t> gridData_;
    int screenW_ = 0, screenH_ = 0;
    std::vector<Mat4> instanceData_;
    std::uint32_t outlineFirst_ = 0;
};

}  // namespace ash::render::gl
