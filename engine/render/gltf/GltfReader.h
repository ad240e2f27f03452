#pragma once
// Reads glTF 2.0 documents (binary .glb, or JSON .gltf with its data inline) from memory, for the
// mesh loader and the clip importer. Only self-contained files: a buffer or image that names an
// outside file is refused, so a model can never make the game open another file. Images are
// kept as their encoded bytes (the texture decoder reads them). Every accessor is read through
// a checked view: an index, offset or count that leaves its buffer is an error, never a read.
#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ash::gltf {

constexpr std::size_t kMaxFileBytes = std::size_t(32) << 20;  // the largest model file read
constexpr std::size_t kMaxElements = std::size_t(1) << 22;     // per accessor

bool readDocument(std::string_view bytes, tinygltf::Model& out, std::string& error,
                  std::size_t maxBytes = kMaxFileBytes);

struct AccessorView {
    const unsigned char* data = nullptr;  // the first element
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;  // TINYGLTF_COMPONENT_TYPE_*
    int components = 0;     // 1 (SCALAR) .. 16 (MAT4)
    bool normalized = false;

    // Element i's component c, converted (normalized integers to 0..1 or -1..1).
    float real(std::size_t i, int c) const;
    std::uint32_t whole(std::size_t i, int c) const;
};

// A view of accessor `index`, whose element type must be `type` (TINYGLTF_TYPE_*). Sparse
// accessors are refused. `what` names the accessor's use in errors ("POSITION of primitive 0").
bool viewAccessor(const tinygltf::Model& model, int index, int type, AccessorView& view, std::string& error,
                  const std::string& what);

}  // namespace ash::gltf
