#pragma once
// The render module: components, asset loaders and the renderer service.
#include <ash/core/Runtime.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ash::render {

struct FrameStats {
    int drawCalls = 0;        // draw commands issued (an instanced batch counts once)
    int triangles = 0;        // triangles submitted, all passes
    int renderers = 0;        // live mesh renderers examined
    int visible = 0;          // of those, inside the main camera's view volume
    int lights = 0;           // lights used this frame
    int shadowCasters = 0;    // renderers drawn into the shadow map
    // Of drawCalls and triangles, those of the shadow pass this frame (0 while the map is kept).
    int shadowDrawCalls = 0, shadowTriangles = 0;
    int overlayQuads = 0;     // screen and world overlay quads
    int cells = 0;            // visibility cells seen (0: the camera is in none, nothing culled by cells)
    int targetWidth = 0, targetHeight = 0;  // internal resolution of the scene (the render scale's part)
    int renderScale = 100;    // percent of the quality level's resolution drawn (RenderScale)
    // Fragments of the 3D picture that passed the depth test, all its passes (its overdraw), when
    // counted (Renderer::setFragmentsCounted, desktop GL only): -1 when not.
    long long fragments = -1;
    int programs = 0;         // shader programs the backend holds (each costs driver memory)
};

class RenderBackend;  // drawing API behind the renderer (OpenGL, or none)

// The renderer service. In the Present phase it plans the active scene's frame from the main
// camera (culling, lights, batches, statistics) and hands the plan to its backend. Without a
// backend (headless) nothing is drawn, and the plan is made and counted only while statistics
// are wanted (the default; the headless game turns them off).
class Renderer final : public RuntimeService {
public:
    explicit Renderer(Runtime& rt);
    ~Renderer() override;

    void setBackend(std::unique_ptr<RenderBackend> backend);
    // Frees the backend's GPU objects (call while its context is still current).
    void releaseBackend();
    // Waits until the GPU has finished the frames handed to it (benchmarks time whole frames).
    void finish();
    bool drawsPictures() const { return backend_ != nullptr; }
    const FrameStats& stats() const { return stats_; }
    // Without a backend: whether frames are still planned, for their statistics.
    void setStatisticsWanted(bool on) { statsWanted_ = on; }
    bool statisticsWanted() const { return statsWanted_; }
    // Counts each frame's fragments by an occlusion query (FrameStats::fragments). It waits for
    // the frame: for measuring, not for play. Desktop GL only (GLES 3 has no such count).
    void setFragmentsCounted(bool on) { countFragments_ = on; }

    // Keeps a copy of the next frame drawn: RGBA8, rows bottom-up. Headless: never filled.
    void requestCapture() { captureWanted_ = true; }
    // The captured frame, once; false when none is waiting.
    bool takeCapture(std::vector<std::uint8_t>& rgba, int& width, int& height);

    void run(Phase phase, float dt) override;
    void sceneChanged(Scene* scene) override;
    int order() const override { return 50; }

private:
    std::unique_ptr<RenderBackend> backend_;
    FrameStats stats_;
    float time_ = 0;
    bool captureWanted_ = false;
    bool statsWanted_ = true;
    bool countFragments_ = false;
    std::vector<std::uint8_t> capture_;
    int captureW_ = 0, captureH_ = 0;
};

// Registers the component kinds and the Mesh, Material and Texture loaders. Safe to call twice.
void install(Runtime& rt);
// The renderer service without a backend (headless runs, tests). Returns the existing one.
Renderer& installNull(Runtime& rt);
// The OpenGL 3.3 core backend on the context current on this thread (created by the platform
// window). nullptr with `error` set when the context is unusable.
Renderer* installGL(Runtime& rt, std::string& error);

}  // namespace ash::render
