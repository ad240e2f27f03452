#include <ash/render/Render.h>

#include <ash/render/Quality.h>

#include "RenderBackend.h"

namespace ash::render {

Renderer::Renderer(Runtime& rt) : RuntimeService(rt) {}
Renderer::~Renderer() = default;

namespace {

// One frame of the scene drawn and never shown: its programs are built, its meshes and textures
// uploaded and the driver's code for them made, so the first frame the player sees costs no
// more than any other.
void warmUp(RenderBackend& backend, Scene& scene, float time) {
    detail::FramePlan plan;
    detail::buildPlan(scene, time, plan);
    FrameStats stats = detail::countPlan(plan);
    backend.draw(plan, stats);
    backend.finish();
}

}  // namespace

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
    if (backend_)
        if (Scene* scene = runtime().scenePtr()) warmUp(*backend_, *scene, time_);
}
void Renderer::releaseBackend() { backend_.reset(); }
void Renderer::finish() {
    if (backend_) backend_->finish();
}

bool Renderer::takeCapture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (capture_.empty()) return false;
    rgba = std::move(capture_);
    capture_.clear();
    width = captureW_;
    height = captureH_;
    return true;
}

void Renderer::run(Phase phase, float dt) {
    if (phase != Phase::Present) return;
    time_ += dt;
    Scene* scene = runtime().scenePtr();
    if (!scene || (!backend_ && !statsWanted_)) return;
    static thread_local detail::FramePlan plan;  // kept to reuse its buffers frame after frame
    detail::buildPlan(*scene, time_, plan);
    stats_ = detail::countPlan(plan);
    if (!backend_) return;
    backend_->countFragments(countFragments_);
    backend_->draw(plan, stats_);
    if (captureWanted_) {
        captureWanted_ = false;
        if (!backend_->capture(capture_, captureW_, captureH_)) capture_.clear();
    }
}

void Renderer::sceneChanged(Scene* scene) {
    // Expensive quality changes asked for without "apply now" wait for a scene load.
    if (scene) Quality::applyPending();
    // While the load is still going.
    if (scene && backend_) warmUp(*backend_, *scene, time_);
}

Renderer& installNull(Runtime& rt) {
    if (auto* r = rt.findService<Renderer>()) return *r;
    return rt.addService<Renderer>();
}

}  // namespace ash::render
