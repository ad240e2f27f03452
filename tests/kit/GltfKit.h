#pragma once
// glTF documents built in a test: accessors over one binary buffer, written as .glb or as
// .gltf with the buffer inline; a unit quad, a skin and animation channels to start from.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gltfkit {

using nlohmann::json;

struct Doc {
    json j = {{"asset", {{"version", "2.0"}}}, {"buffers", json::array()}, {"bufferViews", json::array()},
              {"accessors", json::array()}, {"meshes", json::array()}, {"nodes", json::array()},
              {"scenes", json::array({{{"nodes", json::array()}}})}, {"scene", 0}};
    std::string bin;

    int view(const void* data, std::size_t size) {
        std::size_t offset = bin.size();
        bin.append(static_cast<const char*>(data), size);
        while (bin.size() % 4) bin.push_back('\0');
        j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        return int(j["bufferViews"].size() - 1);
    }
    int floats(const std::vector<float>& v, const char* type, int width) {
        int bv = view(v.data(), v.size() * 4);
        j["accessors"].push_back({{"bufferView", bv}, {"componentType", 5126}, {"count", v.size() / std::size_t(width)}, {"type", type}});
        return int(j["accessors"].size() - 1);
    }
    int bytes(const std::vector<std::uint8_t>& v, const char* type, int width) {
        int bv = view(v.data(), v.size());
        j["accessors"].push_back({{"bufferView", bv}, {"componentType", 5121}, {"count", v.size() / std::size_t(width)}, {"type", type}});
        return int(j["accessors"].size() - 1);
    }
    int indices(const std::vector<std::uint16_t>& v) {
        int bv = view(v.data(), v.size() * 2);
        j["accessors"].push_back({{"bufferView", bv}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
        return int(j["accessors"].size() - 1);
    }
    // A unit quad in glTF's XY plane, facing its +Z, as two triangles; returns the primitive.
    json quad(int material = -1) {
        int p = floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, "VEC3", 3);
        int n = floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
        int t = floats({0, 0, 1, 0, 1, 1, 0, 1}, "VEC2", 2);
        json prim = {{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}}}, {"indices", indices({0, 1, 2, 0, 2, 3})}};
        if (material >= 0) prim["material"] = material;
        return prim;
    }
    int mesh(std::vector<json> prims) {
        j["meshes"].push_back({{"primitives", prims}});
        return int(j["meshes"].size() - 1);
    }
    int node(json n, bool root = true) {
        j["nodes"].push_back(std::move(n));
        int i = int(j["nodes"].size() - 1);
        if (root) j["scenes"][0]["nodes"].push_back(i);
        return i;
    }
    int material(json m) {
        j["materials"].push_back(std::move(m));
        return int(j["materials"].size() - 1);
    }

    // Two joints, "Hip" (a scene root's child, at the origin) and "Knee" below it at glTF's
    // (1, 0, 0), their bind matrices the inverse of where they stand; a quad whose right half
    // (x = 1) the knee moves and whose left half the hip moves. Returns the quad's mesh node.
    int skinnedQuad() {
        int knee = node({{"name", "Knee"}, {"translation", {1, 0, 0}}}, false);
        int hip = node({{"name", "Hip"}, {"children", {knee}}}, false);
        node({{"name", "Rig"}, {"children", {hip}}});
        j["skins"].push_back({{"joints", {hip, knee}},
                              {"inverseBindMatrices", floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}, "MAT4", 16)}});
        json prim = quad();
        prim["attributes"]["JOINTS_0"] = bytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "VEC4", 4);
        prim["attributes"]["WEIGHTS_0"] = floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
        // The mesh node's own move is ignored: a skinned mesh goes where its joints are.
        return node({{"name", "Body"}, {"mesh", mesh({prim})}, {"skin", int(j["skins"].size() - 1)}, {"translation", {5, 5, 5}}});
    }
    // An animation of one channel on `node`: `path` rotation, translation or scale.
    void channel(const std::string& name, int target, const char* path, const std::vector<float>& times,
                 const std::vector<float>& values) {
        json* anim = nullptr;
        for (auto& a : j["animations"])
            if (a["name"] == name) anim = &a;
        if (!anim) {
            j["animations"].push_back({{"name", name}, {"channels", json::array()}, {"samplers", json::array()}});
            anim = &j["animations"].back();
        }
        int width = std::string(path) == "rotation" ? 4 : 3;
        (*anim)["samplers"].push_back({{"input", floats(times, "SCALAR", 1)},
                                       {"output", floats(values, width == 4 ? "VEC4" : "VEC3", width)}});
        (*anim)["channels"].push_back({{"sampler", (*anim)["samplers"].size() - 1}, {"target", {{"node", target}, {"path", path}}}});
    }

    std::string glb() {
        json doc = j;
        doc["buffers"] = json::array({{{"byteLength", bin.size()}}});
        std::string text = doc.dump();
        while (text.size() % 4) text.push_back(' ');
        std::string out;
        auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out += "glTF";
        u32(2);
        u32(std::uint32_t(12 + 8 + text.size() + 8 + bin.size()));
        u32(std::uint32_t(text.size()));
        u32(0x4E4F534A);
        out += text;
        u32(std::uint32_t(bin.size()));
        u32(0x004E4942);
        out += bin;
        return out;
    }
    std::string gltf() {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string b64;
        for (std::size_t i = 0; i < bin.size(); i += 3) {
            std::uint32_t v = std::uint32_t(std::uint8_t(bin[i])) << 16;
            if (i + 1 < bin.size()) v |= std::uint32_t(std::uint8_t(bin[i + 1])) << 8;
            if (i + 2 < bin.size()) v |= std::uint8_t(bin[i + 2]);
            b64 += k[(v >> 18) & 63];
            b64 += k[(v >> 12) & 63];
            b64 += i + 1 < bin.size() ? k[(v >> 6) & 63] : '=';
            b64 += i + 2 < bin.size() ? k[v & 63] : '=';
        }
        json doc = j;
        doc["buffers"] = json::array({{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + b64}}});
        return doc.dump();
    }
};

}  // namespace gltfkit
