// tinygltf's one implementation unit: no file system (outside files are refused by the missing
// callbacks), no image decoding of its own (the bytes are kept for our decoder).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
#include <fstream>  // its writer needs it even without a file system

#include "GltfReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ash::gltf {
namespace {

bool keepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    if (!bytes || size <= 0) return false;
    image->image.assign(bytes, bytes + size);
    image->as_is = true;  // encoded: decoded later by the texture reader
    return true;
}

std::string firstLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (auto nl = s.find('\n'); nl != std::string::npos) s.resize(nl);
    return s;
}

}  // namespace

bool readDocument(std::string_view bytes, tinygltf::Model& out, std::string& error, std::size_t maxBytes) {
    if (bytes.size() > maxBytes || bytes.size() > std::numeric_limits<unsigned int>::max()) {
        error = "file of " + std::to_string(bytes.size()) + " bytes is larger than the limit of " +
                std::to_string(maxBytes) + " bytes";
        return false;
    }
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(keepImageBytes, nullptr);
    reader.SetStoreOriginalJSONForExtrasAndExtensions(false);
    std::string err, warn;
    bool ok = false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    try {
        if (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0)
            ok = reader.LoadBinaryFromMemory(&out, &err, &warn, data, unsigned(bytes.size()), "");
        else
            ok = reader.LoadASCIIFromString(&out, &err, &warn, bytes.data(), unsigned(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        error = err.empty() ? "not a glTF 2.0 file" : "not a readable glTF 2.0 file: " + firstLine(err);
        return false;
    }
    return true;
}

bool viewAccessor(const tinygltf::Model& model, int index, int type, AccessorView& view, std::string& error,
                  const std::string& what) {
    auto fail = [&](const std::string& why) {
        error = what + ": " + why;
        return false;
    };
    if (index < 0 || std::size_t(index) >= model.accessors.size())
        return fail("accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = model.accessors[std::size_t(index)];
    if (a.sparse.isSparse) return fail("sparse accessors are not read");
    if (a.type != type) return fail("accessor " + std::to_string(index) + " has the wrong element type");
    const int componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    if (componentSize <= 0 || components <= 0) return fail("accessor " + std::to_string(index) + " has an unknown component type");
    if (a.count > kMaxElements) return fail("accessor of " + std::to_string(a.count) + " elements is beyond the limit");
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= model.bufferViews.size())
        return fail("accessor " + std::to_string(index) + " has no buffer view");
    const tinygltf::BufferView& bv = model.bufferViews[std::size_t(a.bufferView)];
    if (bv.buffer < 0 || std::size_t(bv.buffer) >= model.buffers.size()) return fail("buffer view has no buffer");
    const std::vector<unsigned char>& buffer = model.buffers[std::size_t(bv.buffer)].data;
    const std::size_t elementSize = std::size_t(componentSize) * std::size_t(components);
    const std::size_t stride = bv.byteStride ? bv.byteStride : elementSize;
    if (stride < elementSize) return fail("buffer view's stride is shorter than an element");
    // Both ranges checked without overflow: sizes here are below 2^32 and counts below 2^22.
    if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset)
        return fail("buffer view lies outside its buffer");
    const std::size_t need = a.count == 0 ? 0 : a.byteOffset + stride * (a.count - 1) + elementSize;
    if (a.byteOffset > bv.byteLength || need > bv.byteLength)
        return fail("accessor " + std::to_string(index) + " of " + std::to_string(a.count) +
                    " elements runs past its buffer view");
    view.data = buffer.data() + bv.byteOffset + a.byteOffset;
    view.stride = stride;
    view.count = a.count;
    view.componentType = a.componentType;
    view.components = components;
    view.normalized = a.normalized;
    return true;
}

float AccessorView::real(std::size_t i, int c) const {
    const unsigned char* p = data + i * stride;
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p + std::size_t(c) * 4, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            float v = float(p[c]);
            return normalized ? v / 255.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            float v = float(static_cast<signed char>(p[c]));
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t u;
            std::memcpy(&u, p + std::size_t(c) * 2, 2);
            return normalized ? float(u) / 65535.0f : float(u);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t s;
            std::memcpy(&s, p + std::size_t(c) * 2, 2);
            return normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p + std::size_t(c) * 4, 4);
            return float(u);
        }
        default: return 0;
    }
}

std::uint32_t AccessorView::whole(std::size_t i, int c) const {
    const unsigned char* p = data + i * stride;
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[c];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t u;
            std::memcpy(&u, p + std::size_t(c) * 2, 2);
            return u;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p + std::size_t(c) * 4, 4);
            return u;
        }
        default: return std::numeric_limits<std::uint32_t>::max();  // not an index type: out of every range
    }
}

}  // namespace ash::gltf
