// Mesh colliders: the mesh file format, casts against triangles, hulls on moving bodies.
#include "PhysicsFixture.h"

namespace ash::test {
namespace {

TEST(MeshText, ParsesVerticesAndFanFaces) {
    MeshData m;
    std::string err;
    ASSERT_TRUE(physics::parseMeshText("# quad\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nvn 0 1 0\nf 1/1/1 2 3 -1\n", m, err)) << err;
    EXPECT_EQ(m.vertices.size(), 4u);
    // Face indices count from 1, so 1/1/1 gives vertex 0, and -1 counts back from the newest
    // vertex, here 3. The four corners fan out from the first one: 0 1 2, then 0 2 3.
    const std::vector<std::uint32_t> expect{0, 1, 2, 0, 2, 3};
    EXPECT_EQ(m.indices, expect);
}

TEST(MeshText, RefusesMalformedLinesNamingThem) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"v 0 0\n", "line 1: a vertex needs three numbers"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: bad vertex index '4'"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three vertices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 x\n", "line 3: a vertex needs three numbers"},
        {"v 0 0 0\n", "no faces"},
        {"v 0 nan 0\n", "line 1: a vertex needs three numbers"},
        {"v 0 0 inf\n", "line 1: a vertex needs three numbers"},
        {"v 1e39 0 0\n", "line 1: a vertex needs three numbers"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 \x1b]0;x\n", "line 4: bad vertex index '\\x1b]0;x'"},
    };
    // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so it counts as no
    // number. In the last case the raw escape byte must come back spelled out as text, so printing
    // the error sends no control code to a terminal.
    for (const Case& c : cases) {
        MeshData m;
        std::string err;
        EXPECT_FALSE(physics::parseMeshText(c.text, m, err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
}

class MeshTest : public PhysicsTest {};

TEST_F(MeshTest, RaysHitTheTrianglesAtTheObjectsScale) {
    SceneObject& o = object("Ground", {0, 0, 0});
    o.transform().setLocalScale({2, 1, 2});
    o.setStatic(true);
    MeshShape& mc = o.addComponent<MeshShape>();
    // The corners reach from -1 to 1 and the scale takes them to -2 to 2 in x and z, so the ray at
    // x 2.5 misses. The height stays 0, which makes the distance from y = 5 exactly 5.
    mc.setMesh({{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2}});
    sync();
    auto h = world().raycast({1.5f, 5, 1.5f}, -vec::up, 10);  // inside only at the doubled scale
    ASSERT_TRUE(h);
    EXPECT_EQ(h->collider, &mc);
    EXPECT_NEAR(h->distance, 5, 1e-3f);
    EXPECT_FALSE(world().raycast({2.5f, 5, 0}, -vec::up, 10));
}

TEST_F(MeshTest, MissingMeshLogsOnceAndDoesNotCollide) {
    log::Capture cap;
    SceneObject& o = object("Broken", {0, 0, 0});
    o.addComponent<MeshShape>();
    frames(5);
    // Five frames but one error: the missing mesh must not be reported again at each step.
    EXPECT_EQ(cap.count(log::Level::Error), 1);
    EXPECT_FALSE(world().raycast({0, 5, 0}, -vec::up, 10));
}

TEST_F(MeshTest, MeshOnADynamicBodyCollidesAsItsHull) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& rock = object("Rock", {0, 2, 0});
    MeshShape& mc = rock.addComponent<MeshShape>();
    // A tetrahedron, base on y = 0.
    mc.setMesh({{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.8f, 0}}, {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0}});
    rock.addComponent<PhysicsBody>();
    frames(100);
    // The object's origin lies in the tetrahedron's base and the floor's top is at y = 0, so a
    // rock resting on its base ends near 0.
    EXPECT_NEAR(rock.transform().position().y, 0, 0.05f);
}

TEST_F(MeshTest, LoadsMeshFilesThroughTheAssetLoader) {
    std::string err;
    auto bad = rt.assets().load<CollisionMesh>("no/such/mesh.obj", &err);
    EXPECT_FALSE(bad);
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(rt.assets().load<CollisionMesh>("../escape.obj", &err));
}

}  // namespace
}  // namespace ash::test
