#include "Scripts/HiddenMeshOptimizer.h"

#include <ash/log/Log.h>
#include <ash/render/Camera.h>
#include <ash/render/Geometry.h>
#include <ash/render/Mesh.h>
#include <ash/render/MeshDrawer.h>

#include <fmt/format.h>

#include <algorithm>

namespace ashgrove {

void HiddenMeshOptimizer::describe(ash::TypeBuilder<HiddenMeshOptimizer>& t) {
    t.field("mainCamera", &HiddenMeshOptimizer::mainCamera);
}

void HiddenMeshOptimizer::onStart() {
    if (!mainCamera) mainCamera = ash::render::Camera::main(scene());
}

void HiddenMeshOptimizer::onDisabled() {
    for (auto& r : switchedOff)
        if (auto* d = r.get()) d->setEnabled(true);
    switchedOff.clear();
}

void HiddenMeshOptimizer::onAfterFrame() {
    if (!mainCamera) mainCamera = ash::render::Camera::main(scene());
    if (!mainCamera) {
        reportMissing("mainCamera", "is not set and the scene has no main camera; nothing is culled");
        return;
    }
    DetectHiddenMeshes();
    OptimizeHiddenMeshes();
}

// Walking every component of the scene each frame costs more than the test itself, so the
// drawers are gathered when objects come or go, and at least twice a second for components added
// to objects already there.
void HiddenMeshOptimizer::gather() {
    watched.clear();
    for (ash::Component* c : scene().allComponents(ash::typeOf<ash::render::MeshDrawer>())) {
        auto* d = static_cast<ash::render::MeshDrawer*>(c);
        Watched w{d, d->object().isStatic(), {}};
        if (w.fixed) w.box = d->worldBounds();
        watched.push_back(w);
    }
    gatheredObjects = scene().objects().size();
    framesSinceGather = 0;
}

void HiddenMeshOptimizer::DetectHiddenMeshes() {
    hiddenMeshes.clear();
    cameBack.clear();
    std::erase_if(switchedOff, [](auto& r) { return !r; });
    if (scene().objects().size() != gatheredObjects || ++framesSinceGather > 30) gather();
    const ash::render::ViewVolume planes = mainCamera->viewVolume();
    for (const Watched& w : watched) {
        ash::render::MeshDrawer* d = w.drawer.get();
        if (!d || !d->object().activeInHierarchy()) continue;
        const bool seen = ash::render::touchesVolume(planes, w.fixed ? w.box : d->worldBounds());
        if (!seen) {
            // A mesh switched off by someone else is not ours to log or to switch.
            if (d->enabled()) hiddenMeshes.push_back(d);
        } else if (!d->enabled()) {
            if (std::any_of(switchedOff.begin(), switchedOff.end(), [&](auto& r) { return r.get() == d; }))
                cameBack.push_back(d);
        }
    }
}

void HiddenMeshOptimizer::OptimizeHiddenMeshes() {
    for (auto* d : hiddenMeshes) {
        const ash::render::Mesh* mesh = d->mesh();
        if (!mesh) continue;  // nothing to count: left drawn
        ash::log::debug(fmt::format("[Görünmüyor] {} - {} Vertex, {} Triangle", d->object().name(), mesh->vertexCount(),
                                   mesh->triangleCount()));
        d->setEnabled(false);
        switchedOff.emplace_back(d);
    }
    for (auto* d : cameBack) {
        d->setEnabled(true);
        std::erase_if(switchedOff, [&](auto& r) { return r.get() == d; });
        ash::log::debug(fmt::format("[Görünüyor] {}", d->object().name()));
    }
}

}  // namespace ashgrove
