// Collision meshes (text of "v" and "f" lines): accepted ones hold finite vertices and valid indices.
#include "FuzzKit.h"

#include <ash/physics/MeshShape.h>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    ash::MeshData mesh;
    std::string error;
    if (!ash::physics::parseMeshText(ash::fuzz::text(data, size), mesh, error)) return 0;
    for (const auto& v : mesh.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) std::abort();
    return 0;
}
