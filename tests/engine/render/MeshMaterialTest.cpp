// Primitive meshes, the mesh and material file formats, and materials shared between renderers.
#include "RenderKit.h"

#include <ash/render/Material.h>
#include <ash/render/Mesh.h>
#include <ash/render/Texture.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace ash;
using namespace ash::render;

namespace {

// Expected results for one makePrimitive name. The size holds the full extents of the bounds on x,
// y and z, so a flat shape has 0 on one axis.
struct PrimitiveCase {
    const char* name;
    int vertices, triangles;
    Vec3 size;
    bool closed;  // every face looks away from the centre
};

TEST(Primitives, CountsSizesAndOutwardFaces) {
    // The counts are written as grid sums where that helps. The sphere's 25 * 17 vertices fit 24
    // segments with a repeated seam column and 16 bands. Its triangles are two per grid cell, 24 *
    // 16 * 2 = 768, less one per segment at each pole, 48, which leaves 720. The plane's 121
    // vertices are 11 * 11, and its 200 triangles two for each of 10 * 10 cells.
    const PrimitiveCase cases[] = {
        {"cube", 24, 12, {1, 1, 1}, true},
        {"plane", 121, 200, {10, 0, 10}, false},
        {"quad", 4, 2, {1, 1, 0}, false},
        {"sphere", 25 * 17, 24 * 16 * 2 - 2 * 24, {1, 1, 1}, true},
        {"capsule", 25 * 18, 24 * 17 * 2 - 2 * 24, {1, 2, 1}, true},
        {"cylinder", 2 * 25 + 2 * 26, 24 * 2 + 24 * 2, {1, 2, 1}, true},
    };
    for (const auto& c : cases) {
        auto m = makePrimitive(c.name);
        ASSERT_TRUE(m) << c.name;
        std::string err;
        EXPECT_TRUE(m->validate(err)) << c.name << ": " << err;
        EXPECT_EQ(m->vertexCount(), c.vertices) << c.name;
        EXPECT_EQ(m->triangleCount(), c.triangles) << c.name;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(m->bounds.size()[a], c.size[a], 1e-4f) << c.name << " axis " << a;
        EXPECT_NEAR(glm::length(m->bounds.center()), 0, 1e-4f) << c.name;
        // The plane and the quad pass through their own centre, so the dot product below would be
        // 0 for them and the strict check would fail. The next test covers their facing.
        if (!c.closed) continue;
        for (int t = 0; t < m->triangleCount(); ++t) {
            Vec3 a = m->positions[m->indices[t * 3]], b = m->positions[m->indices[t * 3 + 1]],
                 d = m->positions[m->indices[t * 3 + 2]];
            // The normal comes from the index order, not from the stored normals. Only its sign
            // against the triangle's midpoint matters, so it is not normalized. The midpoint can
            // stand for "outwards" because these shapes are convex and centred on the origin, as
            // checked above. A triangle with no area gives 0 and fails too.
            Vec3 n = glm::cross(b - a, d - a);
            ASSERT_GT(glm::dot(n, (a + b + d) / 3.0f), 0) << c.name << " triangle " << t << " faces inwards";
        }
    }
    EXPECT_EQ(makePrimitive("teapot"), nullptr);
}

TEST(Primitives, FlatOnesFaceTheirDocumentedWay) {
    auto plane = makePrimitive("plane");
    auto quad = makePrimitive("quad");
    // Takes the winding of the first triangle alone, with the same cross product order as the
    // closed shapes above, so both tests agree on which side is the front.
    auto faceNormal = [](const Mesh& m) {
        Vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]], c = m.positions[m.indices[2]];
        return glm::normalize(glm::cross(b - a, c - a));
    };
    EXPECT_NEAR(faceNormal(*plane).y, 1, 1e-5f);
    EXPECT_NEAR(faceNormal(*quad).z, -1, 1e-5f);  // towards a camera that looks along +Z
}

// The errorHas text is a fragment to find in the message and is read only when ok is false. An
// empty fragment is found in any message, so such a case asks only for the refusal.
struct MeshFileCase {
    const char* what;
    const char* text;
    bool ok;
    const char* errorHas;
};

TEST(MeshFile, ParsesAndRefusesBrokenFiles) {
    // Several values are picked to slip past a careless conversion. 4294967298 is 2^32 + 2, which
    // cut to 32 bits would become the valid index 2, and 1e39 is a finite double but above the
    // largest float, about 3.4e38. The sub-mesh case asks for 6 indices where the file has 3.
    const MeshFileCase cases[] = {
        {"a triangle", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,2,1]})", true, ""},
        {"not json", "{positions", false, "JSON"},
        {"no positions", R"({"indices": []})", false, "no positions"},
        {"ragged positions", R"({"positions": [0,0,0, 1,0], "indices": [0,1,2]})", false, "multiple of 3"},
        {"index out of range", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,3]})", false, "index 3"},
        {"split triangle", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1]})", false, "multiple of 3"},
        {"uv count", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "uvs": [0,0], "indices": [0,1,2]})", false, "uvs"},
        {"sub-mesh outside", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "submeshes": [{"start": 0, "count": 6}]})", false, "sub-mesh"},
        {"wrong type", R"({"positions": "many"})", false, ""},
        // Numbers that do not fit the mesh's types are refused, never cast.
        {"float index", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2.5]})", false, "an index must be a whole number"},
        {"huge float index", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,1e30]})", false, "an index must be a whole number"},
        {"negative index", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,-1]})", false, "an index must be a whole number"},
        {"wide index", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,4294967298]})", false, "an index must be a whole number"},
        {"huge position", R"({"positions": [0,0,0, 1e39,0,0, 0,1,0], "indices": [0,1,2]})", false, "\"positions\" is out of range"},
        {"text in normals", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,"1"], "indices": [0,1,2]})", false, "\"normals\" must be a number"},
        {"float sub-mesh start", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "submeshes": [{"start": 1e20, "count": 3}]})", false, "\"start\" must be a whole number"},
    };
    for (const auto& c : cases) {
        std::string err;
        auto m = parseMeshFile(c.text, err);
        EXPECT_EQ(bool(m), c.ok) << c.what << ": " << err;
        if (!c.ok) {
            EXPECT_NE(err.find(c.errorHas), std::string::npos) << c.what << ": " << err;
        }
    }
    std::string err;
    // With the order 0, 1, 2 the edges are (1,0,0) and (0,1,0), and their cross product is
    // (0,0,1), hence the normal along +Z expected below. The file gives neither normals nor
    // bounds.
    auto m = parseMeshFile(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})", err);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_EQ(m->triangleCount(), 1);
    ASSERT_EQ(m->normals.size(), 3u);  // made from the face
    EXPECT_NEAR(m->normals[0].z, 1, 1e-5f);
    EXPECT_EQ(m->bounds.max, Vec3(1, 1, 0));
}

// Asset files written into a temporary asset root.
struct AssetDir {
    std::filesystem::path root;
    AssetDir() {
        // The process id keeps test processes running side by side apart. Within one process the
        // path is the same each time, so two AssetDirs must not be alive at once: the first to go
        // would delete the other's files.
        root = std::filesystem::temp_directory_path() / ("ash-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "t");
    }
    // Also runs when an ASSERT leaves the test early. The tests declare the directory before the
    // world, so the world is destroyed first.
    ~AssetDir() { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load. An existing file is replaced, and a missing folder is not created.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel, std::ios::binary) << text; }
    void writePng(const std::string& rel, int w, int h, std::uint8_t r) {
        std::vector<std::uint8_t> px(std::size_t(w * h * 4), 255);
        // Only red is set; green, blue and alpha stay 255.
        for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r;
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(render::writePng((root / rel).string(), w, h, px));
    }
};

TEST(Materials, OneAssetIsSharedUntilARendererTakesItsOwnCopy) {
    AssetDir dir;
    dir.writePng("t/a.png", 4, 2, 200);
    dir.writePng("t/b.png", 2, 2, 10);
    dir.write("t/wood.mat.json", R"({"textures": {"_MainTex": "t/a.png"}, "floats": {"_Glossiness": 0.3},
                                     "colors": {"_Color": [1, 0.5, 0.5]}, "vectors": {"_MainTex_ST": [2, 2, 0, 0]}})");
    rtest::RenderWorld w;
    w.rt.assets().setRoot(dir.root.string());
    std::string err;
    auto wood = w.rt.assets().load<Material>("t/wood.mat.json", &err);
    ASSERT_TRUE(wood) << err;
    // The second load must give the same object, not an equal one; the sharing checked below rests
    // on this.
    EXPECT_EQ(wood, w.rt.assets().load<Material>("t/wood.mat.json"));
    EXPECT_FLOAT_EQ(wood->getFloat("_Glossiness"), 0.3f);
    // The file lists three numbers, and alpha is filled in as 1.
    EXPECT_EQ(wood->color(), Color(1, 0.5f, 0.5f, 1));
    ASSERT_TRUE(wood->mainTexture());
    // Width 4 tells a.png from b.png, which is 2 wide.
    EXPECT_EQ(wood->mainTexture()->width, 4);
    EXPECT_EQ(wood->getVector("_MainTex_ST", Vec4(1)), Vec4(2, 2, 0, 0));

    auto& a = w.mesh("A", "cube", {0, 0, 0}, wood);
    auto& b = w.mesh("B", "cube", {2, 0, 0}, wood);
    auto other = w.rt.assets().load<Texture>("t/b.png");
    ASSERT_TRUE(other);
    a.sharedMaterial()->setMainTexture(other);  // shared: both change
    EXPECT_EQ(b.sharedMaterial()->mainTexture(), other);

    auto own = a.material();  // a copy for A alone
    ASSERT_TRUE(own);
    EXPECT_NE(own, wood);
    EXPECT_EQ(a.material(), own);  // made once
    own->setFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(b.sharedMaterial()->getFloat("_Glossiness"), 0.3f);
    // After material() the renderer's shared material is its own copy, so A reads 0.9 here while B
    // keeps the asset's 0.3.
    EXPECT_FLOAT_EQ(a.sharedMaterial()->getFloat("_Glossiness"), 0.9f);
    EXPECT_EQ(own->mainTexture(), other);  // textures carried over
}

TEST(Materials, DefaultsOfTheKnownProperties) {
    Material m;
    EXPECT_EQ(m.color(), Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(m.getFloat("_Glossiness"), 0.2f);
    // The fallback argument serves names without a built-in default.
    EXPECT_FLOAT_EQ(m.getFloat("_Whatever", 7), 7);
    // A default does not count as having the property; only a set value does.
    EXPECT_FALSE(m.hasProperty("_Glossiness"));
    auto v = m.version;
    m.setFloat("_Glossiness", 0.8f);
    EXPECT_TRUE(m.hasProperty("_Glossiness"));
    EXPECT_GT(m.version, v);
    EXPECT_EQ(m.mainTexture(), nullptr);
}

struct MaterialFileCase {
    const char* what;
    const char* text;
    const char* errorHas;  // empty: loads
};

TEST(Materials, BrokenFilesAreRefusedWithTheReason) {
    AssetDir dir;
    dir.writePng("t/a.png", 2, 2, 1);
    const MaterialFileCase cases[] = {
        {"fine", R"({"blend": "Cutout", "floats": {"_Cutoff": 0.4}})", ""},
        {"unknown key", R"({"shine": 1})", "unknown key \"shine\""},
        {"bad blend", R"({"blend": "Glass"})", "Glass"},
        {"short colour", R"({"colors": {"_Color": [1, 0]}})", "_Color"},
        {"missing texture", R"({"textures": {"_MainTex": "t/none.png"}})", "_MainTex"},
        {"escaping texture path", R"({"textures": {"_MainTex": "../a.png"}})", "_MainTex"},
        {"not an object", "[1, 2]", "JSON object"},
        {"huge float", R"({"floats": {"_Glossiness": 1e300}})", "float \"_Glossiness\" is out of range"},
        {"text float", R"({"floats": {"_Glossiness": "high"}})", "float \"_Glossiness\" must be a number"},
        {"huge colour", R"({"colors": {"_Color": [1, 0, -1e39]}})", "colour \"_Color\" is out of range"},
        {"text flag", R"({"unlit": "yes"})", "\"unlit\" must be true or false"},
    };
    for (const auto& c : cases) {
        rtest::RenderWorld w;
        w.rt.assets().setRoot(dir.root.string());
        std::string err;
        // The parser needs the asset store because a material's textures are loaded by path while
        // it is read.
        auto m = parseMaterialFile(w.rt.assets(), c.text, err);
        // Tests for an empty string by its first character.
        if (*c.errorHas == 0) {
            EXPECT_TRUE(m) << c.what << ": " << err;
        } else {
            EXPECT_FALSE(m) << c.what;
            EXPECT_NE(err.find(c.errorHas), std::string::npos) << c.what << ": " << err;
        }
    }
}

TEST(Textures, PngsLoadBottomUpWithTheirSamplingOptions) {
    AssetDir dir;
    // Rows bottom-up, as the renderer keeps them: the bottom row red, the top row blue.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(render::writePng((dir.root / "t/two.png").string(), 2, 2, px));
    dir.write("t/two.png.json", R"({"nearest": true, "repeat": false, "anisoLevel": 4})");
    rtest::RenderWorld w;
    w.rt.assets().setRoot(dir.root.string());
    std::string err;
    auto t = w.rt.assets().load<Texture>("t/two.png", &err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->rgba[0], 255);  // after the round trip through a top-down PNG, still bottom-up
    // Row 1, first pixel, blue: 2 pixels * 4 bytes * row 1 + channel 2 is byte 10.
    EXPECT_EQ(t->rgba[2 * 4 * 1 + 2], 255);
    EXPECT_TRUE(t->nearest);
    EXPECT_FALSE(t->repeat);
    EXPECT_EQ(t->anisoLevel, 4);

    // Side files with wrong types or values are refused with the file named.
    const struct {
        const char* side;
        const char* error;
    } badSides[] = {
        {R"({"nearest": "yes"})", "t/two.png.json: \"nearest\" must be true or false"},
        {R"({"anisoLevel": 1e30})", "t/two.png.json: \"anisoLevel\" must be a whole number from 0 to 16"},
        {R"({"anisoLevel": 17})", "t/two.png.json: \"anisoLevel\" must be a whole number from 0 to 16"},
        {R"({"mipmap": true})", "t/two.png.json: unknown key \"mipmap\""},
    };
    for (const auto& c : badSides) {
        SCOPED_TRACE(c.side);
        dir.write("t/two.png.json", c.side);
        // A new world for each case, so that the texture already loaded above cannot answer in
        // place of the changed side file.
        rtest::RenderWorld fresh;
        fresh.rt.assets().setRoot(dir.root.string());
        EXPECT_FALSE(fresh.rt.assets().load<Texture>("t/two.png", &err));
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }

    // A header claiming more pixels than any texture may have is refused before decoding.
    dir.writePng("t/wide.png", Texture::kMaxSide + 1, 1, 9);
    // One pixel over the limit in width and a single row high, so the file stays small and only
    // the side length can be the reason.
    EXPECT_FALSE(w.rt.assets().load<Texture>("t/wide.png", &err));
    EXPECT_NE(err.find("larger than 4096 px a side"), std::string::npos) << err;

    dir.write("t/junk.png", "not an image");
    EXPECT_FALSE(w.rt.assets().load<Texture>("t/junk.png", &err));
    EXPECT_NE(err.find("junk.png"), std::string::npos) << err;
}

TEST(Meshes, LoadedByPrimitiveNameOrFile) {
    AssetDir dir;
    dir.write("t/tri.mesh.json", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,2,1]})");
    rtest::RenderWorld w;
    w.rt.assets().setRoot(dir.root.string());
    std::string err;
    auto cube = w.rt.assets().load<Mesh>("primitive:cube", &err);
    ASSERT_TRUE(cube) << err;
    // Primitives are shared by name just as files are by path.
    EXPECT_EQ(cube, w.rt.assets().load<Mesh>("primitive:cube"));
    EXPECT_FALSE(w.rt.assets().load<Mesh>("primitive:torus", &err));
    EXPECT_NE(err.find("torus"), std::string::npos);
    auto tri = w.rt.assets().load<Mesh>("t/tri.mesh.json", &err);
    ASSERT_TRUE(tri) << err;
    EXPECT_EQ(tri->triangleCount(), 1);
}

}  // namespace
