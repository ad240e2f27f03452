// Meshes from glTF models: what a good file gives (axes, winding, materials, textures, node
// transforms), what a broken or hostile one is refused for, and the loader's cache.
#include "RenderKit.h"

#include <ash/render/Gltf.h>
#include <ash/render/Texture.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

using namespace ash;
using namespace ash::render;
using nlohmann::json;

namespace {

// A glTF document built in the test: accessors over one binary buffer, written as .glb or as
// .gltf with the buffer inline.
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

Vec3 faceNormal(const Mesh& m, int t) {
    Vec3 a = m.positions[m.indices[std::size_t(t) * 3]], b = m.positions[m.indices[std::size_t(t) * 3 + 1]],
         c = m.positions[m.indices[std::size_t(t) * 3 + 2]];
    return glm::cross(b - a, c - a);
}

TEST(GltfMesh, AQuadKeepsItsFrontItsPlaceAndItsTextureRows) {
    Doc d;
    d.node({{"mesh", d.mesh({d.quad()})}, {"translation", {2, 0, 0}}});
    for (const auto& [form, bytes] : {std::pair{"glb", d.glb()}, std::pair{"gltf", d.gltf()}}) {
        std::string err;
        auto m = parseGltf(bytes, err);
        ASSERT_TRUE(m) << form << ": " << err;
        EXPECT_EQ(m->vertexCount(), 4) << form;
        EXPECT_EQ(m->triangleCount(), 2) << form;
        // glTF's +X is this world's -X: the node's 2 m to the side lands at x = -2 .. -3.
        EXPECT_NEAR(m->bounds.min.x, -3, 1e-5f) << form;
        EXPECT_NEAR(m->bounds.max.x, -2, 1e-5f) << form;
        EXPECT_NEAR(m->bounds.max.y, 1, 1e-5f) << form;
        for (int t = 0; t < m->triangleCount(); ++t) {
            // Still facing +Z (towards a glTF viewer) and wound as this engine's fronts are.
            EXPECT_GT(faceNormal(*m, t).z, 0) << form << " triangle " << t;
            EXPECT_GT(glm::dot(faceNormal(*m, t), m->normals[m->indices[std::size_t(t) * 3]]), 0) << form;
        }
        // The first vertex had uv (0, 0), the top-left in glTF's rows: v is 1 here.
        EXPECT_EQ(m->uvs[std::size_t(std::find(m->positions.begin(), m->positions.end(), Vec3(-2, 0, 0)) - m->positions.begin())],
                  Vec2(0, 1)) << form;
        ASSERT_EQ(m->submeshCount(), 1) << form;
        ASSERT_EQ(m->materials.size(), 1u) << form;  // the default one: white, opaque
        EXPECT_EQ(m->materials[0]->color(), Color(1, 1, 1, 1)) << form;
    }
}

TEST(GltfMesh, NodesNestAndAMirroringNodeKeepsTheFrontOutside) {
    Doc d;
    int quad = d.mesh({d.quad()});
    int child = d.node({{"mesh", quad}, {"translation", {0, 1, 0}}}, false);
    d.node({{"children", {child}}, {"scale", {2, 2, 2}}});
    d.node({{"mesh", quad}, {"scale", {-1, 1, 1}}, {"translation", {0, 0, 5}}});
    std::string err;
    auto m = parseGltf(d.glb(), err);
    ASSERT_TRUE(m) << err;
    ASSERT_EQ(m->vertexCount(), 8);
    // The nested quad: scaled by its parent after its own move, 2..4 m up.
    EXPECT_NEAR(m->bounds.max.y, 4, 1e-5f);
    EXPECT_NEAR(m->bounds.max.z, 5, 1e-5f);
    for (int t = 0; t < m->triangleCount(); ++t) EXPECT_GT(faceNormal(*m, t).z, 0) << "triangle " << t;
}

TEST(GltfMesh, PrimitivesSharingAMaterialAreOneSubMesh) {
    Doc d;
    int red = d.material({{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.2140, 0, 0, 1}}, {"roughnessFactor", 0.25}}}});
    int glass = d.material({{"name", "Glass"}, {"alphaMode", "BLEND"}, {"doubleSided", true},
                            {"emissiveFactor", {1, 1, 0}},
                            {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 3}}}}}});
    int leaf = d.material({{"alphaMode", "MASK"}, {"alphaCutoff", 0.3}});
    d.node({{"mesh", d.mesh({d.quad(red), d.quad(glass), d.quad(red), d.quad(leaf)})}});
    std::string err;
    auto m = parseGltf(d.glb(), err);
    ASSERT_TRUE(m) << err;
    ASSERT_EQ(m->submeshCount(), 3);
    ASSERT_EQ(m->materials.size(), 3u);
    EXPECT_EQ(m->submesh(0).indexCount, 12u);  // both red quads
    EXPECT_EQ(m->materials[0]->path, "Red");
    EXPECT_NEAR(m->materials[0]->color().r, 0.5f, 0.01f);  // linear 0.214 is half as it is seen
    EXPECT_NEAR(m->materials[0]->getFloat("_Glossiness"), 0.75f, 1e-5f);
    EXPECT_EQ(m->materials[1]->blend, BlendMode::Transparent);
    EXPECT_TRUE(m->materials[1]->doubleSided);
    EXPECT_NEAR(m->materials[1]->getColor("_EmissionColor").r, 3, 1e-4f);
    EXPECT_EQ(m->materials[2]->blend, BlendMode::Cutout);
    EXPECT_NEAR(m->materials[2]->getFloat("_Cutoff"), 0.3f, 1e-5f);
    std::string why;
    EXPECT_TRUE(m->validate(why)) << why;
}

TEST(GltfMesh, TexturesComeFromTheFilesImagesWithTheirSampler) {
    const auto file = std::filesystem::temp_directory_path() / ("ash-gltf-" + std::to_string(::getpid()) + ".png");
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(writePng(file.string(), 2, 2, px));
    std::stringstream png;
    png << std::ifstream(file, std::ios::binary).rdbuf();
    std::filesystem::remove(file);

    Doc d;
    std::string bytes = png.str();
    int bv = d.view(bytes.data(), bytes.size());
    d.j["images"] = json::array({{{"bufferView", bv}, {"mimeType", "image/png"}}});
    d.j["samplers"] = json::array({{{"magFilter", 9728}, {"minFilter", 9728}}});
    d.j["textures"] = json::array({{{"source", 0}, {"sampler", 0}}});
    int mat = d.material({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
    d.node({{"mesh", d.mesh({d.quad(mat)})}});
    std::string err;
    auto m = parseGltf(d.glb(), err);
    ASSERT_TRUE(m) << err;
    auto tex = m->materials.at(0)->mainTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 2);
    EXPECT_TRUE(tex->nearest);
    EXPECT_FALSE(tex->mipmaps);
    EXPECT_EQ(tex->rgba, px);  // rows bottom-up, as written

    d.bin[std::size_t(d.j["bufferViews"][std::size_t(bv)]["byteOffset"]) + 1] = 'X';  // spoil the PNG signature
    EXPECT_FALSE(parseGltf(d.glb(), err));
    EXPECT_NE(err.find("image 0"), std::string::npos) << err;
}

// One change to a good file each, and what the refusal must say.
struct BrokenCase {
    const char* what;
    void (*spoil)(Doc&);
    const char* errorHas;
};

TEST(GltfMesh, BrokenFilesAreRefusedWithTheReason) {
    const BrokenCase cases[] = {
        {"normals fewer than positions", [](Doc& d) { d.j["accessors"][1]["count"] = 3; }, "NORMAL has 3 elements, POSITION 4"},
        {"uvs more than positions", [](Doc& d) { d.j["accessors"][2]["count"] = 5; }, "runs past its buffer view"},
        {"positions past their view", [](Doc& d) { d.j["accessors"][0]["count"] = 40; }, "mesh 0 primitive 0 POSITION: accessor 0 of 40 elements runs past its buffer view"},
        {"accessor offset past its view", [](Doc& d) { d.j["accessors"][0]["byteOffset"] = 4096; }, "runs past"},
        {"view past its buffer", [](Doc& d) { d.j["bufferViews"][0]["byteLength"] = 1 << 20; }, "outside its buffer"},
        {"stride shorter than an element", [](Doc& d) { d.j["bufferViews"][0]["byteStride"] = 4; }, "stride is shorter"},
        {"index beyond the vertices", [](Doc& d) { std::uint16_t big = 9; std::memcpy(&d.bin[std::size_t(d.j["bufferViews"][3]["byteOffset"])], &big, 2); }, "index 9 beyond 4 vertices"},
        {"indices not whole triangles", [](Doc& d) { d.j["accessors"][3]["count"] = 5; }, "not whole triangles"},
        {"float indices", [](Doc& d) { d.j["accessors"][3]["componentType"] = 5126; d.j["accessors"][3]["count"] = 3; }, "not unsigned integers"},
        {"positions as a pair", [](Doc& d) { d.j["accessors"][0]["type"] = "VEC2"; }, "wrong element type"},
        {"no positions", [](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }, "no POSITION"},
        {"a missing accessor", [](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 77; }, "accessor 77 does not exist"},
        {"lines", [](Doc& d) { d.j["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangle lists"},
        {"a node that is its own child", [](Doc& d) { d.j["nodes"][0]["children"] = {0}; }, "reached twice"},
        {"a missing mesh", [](Doc& d) { d.j["nodes"][0]["mesh"] = 3; }, "missing mesh"},
        {"a missing material", [](Doc& d) { d.j["meshes"][0]["primitives"][0]["material"] = 2; }, "material 2 does not exist"},
        {"no scene", [](Doc& d) { d.j.erase("scenes"); d.j.erase("scene"); }, "no scene"},
        {"an outside buffer file", [](Doc& d) { d.j["buffers"] = json::array({{{"byteLength", 8}, {"uri", "../../etc/passwd"}}}); }, "not a readable glTF"},
        {"a position at infinity", [](Doc& d) { float inf = std::numeric_limits<float>::infinity(); std::memcpy(&d.bin[0], &inf, 4); }, "not a finite number"},
    };
    for (const auto& c : cases) {
        Doc d;
        d.node({{"mesh", d.mesh({d.quad()})}});
        c.spoil(d);
        std::string bytes;
        if (std::string(c.what) == "an outside buffer file") {
            // Only the text form names buffers by file; the outside file is never opened.
            json doc = d.j;
            bytes = doc.dump();
        } else {
            bytes = d.glb();
        }
        std::string err;
        auto m = parseGltf(bytes, err);
        EXPECT_FALSE(m) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        EXPECT_NE(err.find(c.errorHas), std::string::npos) << c.what << ": " << err;
    }
}

TEST(GltfMesh, TruncatedAndOversizedFilesAreRefused) {
    Doc d;
    d.node({{"mesh", d.mesh({d.quad()})}});
    const std::string good = d.glb();
    std::string err;
    ASSERT_TRUE(parseGltf(good, err)) << err;
    // Cut inside the header, the JSON chunk and the binary chunk.
    for (std::size_t keep : {std::size_t(0), std::size_t(11), std::size_t(30), good.size() / 2, good.size() - 4}) {
        err.clear();
        EXPECT_FALSE(parseGltf(good.substr(0, keep), err)) << "kept " << keep << " bytes";
        EXPECT_FALSE(err.empty()) << "kept " << keep << " bytes";
    }
    GltfLimits small;
    small.maxBytes = good.size() - 1;
    EXPECT_FALSE(parseGltf(good, err, small));
    EXPECT_NE(err.find("larger than the limit"), std::string::npos) << err;
    small = {};
    small.maxVertices = 3;
    EXPECT_FALSE(parseGltf(good, err, small));
    EXPECT_NE(err.find("more than 3 vertices"), std::string::npos) << err;
    small = {};
    small.maxTriangles = 1;
    EXPECT_FALSE(parseGltf(good, err, small));
    EXPECT_NE(err.find("more than 1 triangles"), std::string::npos) << err;
}

TEST(GltfMesh, TheLoaderCachesTheModelAndDrawersUseItsMaterials) {
    const auto root = std::filesystem::temp_directory_path() / ("ash-gltf-root-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "models");
    Doc d;
    int red = d.material({{"name", "Red"}});
    d.node({{"mesh", d.mesh({d.quad(red)})}});
    std::ofstream(root / "models/quad.glb", std::ios::binary) << d.glb();
    std::ofstream(root / "models/bad.glb", std::ios::binary) << d.glb().substr(0, 40);

    rtest::RenderWorld w;
    w.rt.assets().setRoot(root.string());
    std::string err;
    auto a = w.rt.assets().load<Mesh>("models/quad.glb", &err);
    ASSERT_TRUE(a) << err;
    EXPECT_EQ(a, w.rt.assets().load<Mesh>("models/quad.glb"));
    EXPECT_EQ(a->materials.at(0)->path, "models/quad.glb#Red");
    EXPECT_FALSE(w.rt.assets().load<Mesh>("models/bad.glb", &err));
    EXPECT_NE(err.find("models/bad.glb"), std::string::npos) << err;

    auto& o = w.scene->create("Quad");
    o.addComponent<MeshHolder>().mesh = a;
    auto& drawer = o.addComponent<MeshDrawer>();
    EXPECT_EQ(drawer.sharedMaterial(), a->materials[0]);
    // An own copy changes this drawer only, not the model every other drawer shares.
    drawer.material()->setColor(Color(0, 0, 1, 1));
    EXPECT_EQ(a->materials[0]->color(), Color(1, 1, 1, 1));
    EXPECT_EQ(drawer.drawnMaterials().at(0)->color(), Color(0, 0, 1, 1));
    std::filesystem::remove_all(root);
}

}  // namespace
