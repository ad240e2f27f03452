#pragma once
// Meshes from glTF 2.0 models (.glb, or .gltf with its data inline), the format our Blender
// scripts export. Every mesh of the file's default scene is placed by its node's transform and
// turned into this world's left-handed axes (x mirrored; glTF's +Z front stays +Z); primitives
// that share a material become one sub-mesh with that material (base colour factor and texture,
// emission, alpha mode, double-sidedness). Parsing touches nothing but the bytes it is given.
#include <ash/render/Mesh.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ash::render {

struct GltfLimits {
    std::size_t maxBytes = std::size_t(32) << 20;  // the file
    std::size_t maxVertices = std::size_t(1) << 20;
    std::size_t maxTriangles = std::size_t(1) << 20;
};

// nullptr with `error` set when the file is not a self-contained glTF 2.0 model of triangles
// within the limits, or an accessor, index or image in it is broken.
std::shared_ptr<Mesh> parseGltf(std::string_view bytes, std::string& error, const GltfLimits& limits = {});

// True for the names the mesh loader reads as glTF (".glb", ".gltf").
bool isGltfPath(std::string_view path);

}  // namespace ash::render
