// Meshes from glTF models: what a good file gives (axes, winding, materials, textures, node
// transforms), what a broken or hostile one is refused for, and the loader's cache.
#include "GltfKit.h"
#include "RenderKit.h"

#include <ash/render/Gltf.h>
#include <ash/render/Skin.h>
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
using gltfkit::Doc;

namespace {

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

namespace {

// Every model the game ships loads, is low-poly (the look and the frame budget) and stands on
// its own feet: an exporter or script change that breaks one shows here, not in a dark room.
TEST(GltfModels, EveryShippedModelLoadsWithinItsBudget) {
    const char* assets = std::getenv("ASHGROVE_ASSETS");  // set for every test (cmake/AshModule.cmake)
    ASSERT_TRUE(assets);
    const std::filesystem::path root = assets;
    int models = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "models")) {
        if (e.path().extension() != ".glb") continue;
        ++models;
        std::stringstream bytes;
        bytes << std::ifstream(e.path(), std::ios::binary).rdbuf();
        std::string err;
        auto m = parseGltf(bytes.str(), err);
        const std::string name = std::filesystem::relative(e.path(), root).string();
        ASSERT_TRUE(m) << name << ": " << err;
        EXPECT_LE(m->triangleCount(), 3000) << name;
        EXPECT_LE(m->bounds.size().y, 2.8f) << name;  // fits under the house's ceilings (2.8 m)
        for (const auto& mat : m->materials) EXPECT_NE(mat->path, "default") << name << " has a face without a material";
    }
    EXPECT_GT(models, 0);
}

}  // namespace

namespace {

// A skinned quad in a scene: the drawer on `Body`, its joints as objects Hip and Hip/Knee
// standing where the file's joints stand (x mirrored into this world).
struct SkinnedWorld : rtest::RenderWorld {
    std::shared_ptr<Mesh> mesh;
    SceneObject* hip = nullptr;
    SceneObject* knee = nullptr;
    MeshDrawer* drawer = nullptr;
    Skin* skin = nullptr;

    SkinnedWorld() {
        Doc d;
        d.skinnedQuad();
        std::string err;
        mesh = parseGltf(d.glb(), err);
        EXPECT_TRUE(mesh) << err;
        auto& body = scene->create("Body");
        body.addComponent<MeshHolder>().mesh = mesh;
        drawer = &body.addComponent<MeshDrawer>();
        hip = &scene->create("Hip");
        hip->transform().setParent(&body.transform(), false);
        knee = &scene->create("Knee");
        knee->transform().setParent(&hip->transform(), false);
        knee->transform().setLocalPosition(Vec3(-1, 0, 0));
        skin = &body.addComponent<Skin>();
        skin->joints = {Ref<Transform>(&hip->transform()), Ref<Transform>(&knee->transform())};
    }
    // Where the skinned vertex i lands in the drawer's space.
    Vec3 posed(std::size_t i) {
        std::vector<Mat4> palette;
        EXPECT_TRUE(skin->palette(*mesh, glm::inverse(drawer->transform().localToWorld()), palette));
        Mat4 m(0);
        for (int k = 0; k < 4; ++k) m += palette[mesh->joints[i][std::size_t(k)]] * mesh->weights[i][k];
        return Vec3(m * Vec4(mesh->positions[i], 1));
    }
};

TEST(GltfSkin, JointsWeightsAndBindMatricesComeInThisWorldsAxes) {
    SkinnedWorld w;
    ASSERT_TRUE(w.mesh);
    const Mesh& m = *w.mesh;
    EXPECT_EQ(m.jointNames, (std::vector<std::string>{"Hip", "Knee"}));
    // Placed by its joints, not by its node's (5, 5, 5).
    EXPECT_NEAR(m.bounds.min.x, -1, 1e-5f);
    EXPECT_NEAR(m.bounds.max.y, 1, 1e-5f);
    // The knee stands at glTF x = 1, here at x = -1: its bind matrix takes -1 to the origin.
    EXPECT_NEAR(glm::length(Vec3(m.inverseBinds[1] * Vec4(-1, 0, 0, 1))), 0, 1e-5f);
    for (std::size_t v = 0; v < m.positions.size(); ++v) {
        EXPECT_EQ(m.joints[v][0], m.positions[v].x < -0.5f ? 1 : 0) << "vertex " << v;
        EXPECT_FLOAT_EQ(m.weights[v].x, 1) << "vertex " << v;
    }
    // Each joint's box holds the vertices it moves: the knee's the right half (x = -1 here).
    EXPECT_NEAR(m.jointBounds[1].min.x, -1, 1e-5f);
    EXPECT_NEAR(m.jointBounds[1].max.x, -1, 1e-5f);
}

TEST(GltfSkin, VerticesFollowTheirJointsObjects) {
    SkinnedWorld w;
    ASSERT_TRUE(w.mesh);
    for (std::size_t v = 0; v < w.mesh->positions.size(); ++v)
        EXPECT_NEAR(glm::distance(w.posed(v), w.mesh->positions[v]), 0, 1e-5f) << "the rest pose moves vertex " << v;
    // Bend the knee a quarter turn about Y: its vertices swing round it, the hip's stay.
    w.knee->transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    for (std::size_t v = 0; v < w.mesh->positions.size(); ++v) {
        Vec3 p = w.mesh->positions[v];
        Vec3 want = p.x < -0.5f ? Vec3(-1, 0, 0) + glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)) * (p - Vec3(-1, 0, 0)) : p;
        EXPECT_NEAR(glm::distance(w.posed(v), want), 0, 1e-5f) << "vertex " << v;
    }
    // Moving the whole body moves nothing in its own space.
    w.drawer->transform().setPosition(Vec3(3, 0, 0));
    EXPECT_NEAR(glm::distance(w.posed(0), w.mesh->positions[0]) , 0, 1e-4f);
}

TEST(GltfSkin, AListThatDoesNotFitTheMeshIsRefused) {
    SkinnedWorld w;
    ASSERT_TRUE(w.mesh);
    w.skin->joints.pop_back();
    std::vector<Mat4> palette;
    EXPECT_FALSE(w.skin->palette(*w.mesh, Mat4(1), palette));
    EXPECT_TRUE(palette.empty());
    // A joint object that is gone leaves its vertices in the bind pose.
    SkinnedWorld g;
    g.scene->destroy(*g.knee);
    g.frame();
    EXPECT_NEAR(glm::distance(g.posed(1), g.mesh->positions[1]), 0, 1e-5f);
}

TEST(GltfSkin, BrokenSkinsAreRefusedWithTheReason) {
    const BrokenCase cases[] = {
        {"no weights", [](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0"); }, "needs JOINTS_0 and WEIGHTS_0"},
        {"a joint past the skin", [](Doc& d) { d.bin[std::size_t(d.j["bufferViews"][std::size_t(d.j["accessors"][int(d.j["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"])]["bufferView"])]["byteOffset"])] = 7; }, "names joint 7 of 2"},
        {"bind matrices short", [](Doc& d) { d.j["accessors"][int(d.j["skins"][0]["inverseBindMatrices"])]["count"] = 1; }, "one float matrix a joint"},
        {"a nameless joint", [](Doc& d) { d.j["nodes"][0].erase("name"); }, "has no name"},
        {"two joints of one name", [](Doc& d) { d.j["nodes"][0]["name"] = "Hip"; }, "two joints are called \"Hip\""},
        {"weights of nothing", [](Doc& d) { std::memset(&d.bin[std::size_t(d.j["bufferViews"][std::size_t(d.j["accessors"][int(d.j["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"])]["bufferView"])]["byteOffset"])], 0, 16); }, "no joint weight"},
    };
    for (const auto& c : cases) {
        Doc d;
        d.skinnedQuad();
        c.spoil(d);
        std::string err;
        EXPECT_FALSE(parseGltf(d.glb(), err)) << c.what;
        EXPECT_NE(err.find(c.errorHas), std::string::npos) << c.what << ": " << err;
    }
}

}  // namespace

namespace {

TEST(GltfSkin, PlannedWhereTheJointsAreAndNeverInstancedTogether) {
    SkinnedWorld w;
    ASSERT_TRUE(w.mesh);
    Renderer& renderer = installNull(w.rt);
    w.camera({0, 0.5f, -4});
    w.frame();
    EXPECT_EQ(renderer.stats().visible, 1);
    // The body's object stays in view; its joints carry the mesh out of it.
    w.hip->transform().setLocalPosition(Vec3(0, 0, -50));
    w.frame();
    EXPECT_EQ(renderer.stats().renderers, 1);
    EXPECT_EQ(renderer.stats().visible, 0);
    w.hip->transform().setLocalPosition(Vec3(0));

    // A second body of the same mesh and material: each takes its own draw with its own joints.
    auto& other = w.scene->create("Other");
    other.addComponent<MeshHolder>().mesh = w.mesh;
    other.addComponent<MeshDrawer>();
    auto& hip = w.scene->create("OtherHip");
    hip.transform().setParent(&other.transform(), false);
    auto& knee = w.scene->create("OtherKnee");
    knee.transform().setParent(&hip.transform(), false);
    other.addComponent<Skin>().joints = {Ref<Transform>(&hip.transform()), Ref<Transform>(&knee.transform())};
    w.frame();
    EXPECT_EQ(renderer.stats().visible, 2);
    EXPECT_EQ(renderer.stats().drawCalls, 2 + 1);  // and the final pass
}

}  // namespace

namespace {

TEST(GltfSkin, TheDrawersBoxFollowsTheJoints) {
    SkinnedWorld w;
    ASSERT_TRUE(w.mesh);
    Bounds rest = w.drawer->worldBounds();
    EXPECT_NEAR(rest.min.x, -1, 1e-4f);
    // The whole skeleton carried 10 m along z: the box goes with it, the object stays.
    w.hip->transform().setLocalPosition(Vec3(0, 0, 10));
    Bounds moved = w.drawer->worldBounds();
    EXPECT_NEAR(moved.min.z, rest.min.z + 10, 1e-4f);
    EXPECT_NEAR(moved.max.z, rest.max.z + 10, 1e-4f);
}

}  // namespace

namespace {

// The committed models are what their Blender scripts write (as the house's generated files are
// what its generator writes): a script changed without re-exporting fails here.
TEST(GltfModels, TheExportedModelsAreCurrent) {
    if (std::system("blender --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Blender is not installed";
    const char* assets = std::getenv("ASHGROVE_ASSETS");
    ASSERT_TRUE(assets);
    const std::string cmd = "python3 '" + (std::filesystem::path(assets) / ".." / "tools" / "models" / "check.py").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run the scripts in tools/models/ and commit what they write";
}

}  // namespace
