// glTF models: an accepted mesh only indexes vertices it has, has a material for every
// sub-mesh, and holds no position that is not a number; an accepted skin names only joints it
// has. The clip importer reads the same bytes (its first animation is "Walk" in the seeds).
#include "FuzzKit.h"

#include <ash/anim/AnimationClip.h>
#include <ash/render/Gltf.h>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    ash::render::GltfLimits limits;
    limits.maxBytes = std::size_t(1) << 20;
    limits.maxVertices = std::size_t(1) << 16;
    limits.maxTriangles = std::size_t(1) << 16;
    if (size <= limits.maxBytes) {
        std::string why;
        auto clip = ash::anim::AnimationClip::fromGltf(ash::fuzz::text(data, size), "Walk", "fuzz.glb#Walk", why);
        if (!clip && why.empty()) std::abort();
        if (clip)
            for (const auto& c : clip->curves)
                if (c.keyCount() == 0) std::abort();
    }
    auto mesh = ash::render::parseGltf(ash::fuzz::text(data, size), error, limits);
    if (!mesh) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (std::uint32_t i : mesh->indices)
        if (i >= mesh->positions.size()) std::abort();
    if (mesh->materials.size() != std::size_t(mesh->submeshCount())) std::abort();
    for (const auto& j : mesh->joints)
        for (auto k : j)
            if (k >= mesh->jointNames.size()) std::abort();
    for (const auto& p : mesh->positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    return 0;
}
