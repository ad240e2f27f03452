// The six planes of a camera's view volume and boxes tested against them.
#include "RenderKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace ash;
using namespace ash::render;

namespace {

struct BoxCase {
    const char* what;
    Bounds box;
    bool touches;
};

TEST(ViewVolume, BoxesTouchingAnEdgeCountAsInside) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({0, 0, 0}, {0, 0, 0}, 60, 1);  // square view: edges at |x| = z tan 30
    cam.nearClip = 1;
    cam.farClip = 50;
    const ViewVolume planes = cam.viewVolume();
    const float t = std::tan(glm::radians(30.0f));
    const float edgeAt10 = 10 * t;
    const BoxCase cases[] = {
        {"inside", {{-1, -1, 9}, {1, 1, 11}}, true},
        {"crossing the left plane", {{-edgeAt10 - 1, -0.5f, 9.5f}, {-edgeAt10 + 1, 0.5f, 10.5f}}, true},
        {"outside the left plane, touching it", {{-edgeAt10 - 2, -0.5f, 10}, {-edgeAt10, 0.5f, 12}}, true},
        {"just outside the left plane", {{-edgeAt10 - 2, -0.5f, 10}, {-edgeAt10 - 0.01f, 0.5f, 10.001f}}, false},
        {"above the top plane, touching it", {{-0.5f, edgeAt10, 10}, {0.5f, edgeAt10 + 3, 10.2f}}, true},
        {"just above the top plane", {{-0.5f, edgeAt10 + 0.01f, 9.9f}, {0.5f, edgeAt10 + 3, 10}}, false},
        {"ending on the far plane", {{-1, -1, 50}, {1, 1, 52}}, true},
        {"beyond the far plane", {{-1, -1, 50.01f}, {1, 1, 52}}, false},
        {"ending on the near plane", {{-0.1f, -0.1f, 0.5f}, {0.1f, 0.1f, 1}}, true},
        {"between camera and near plane", {{-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.99f}}, false},
        {"behind the camera", {{-1, -1, -5}, {1, 1, -2}}, false},
        {"around the camera", {{-100, -100, -100}, {100, 100, 100}}, true},
        {"a flat box on the view axis", {{-1, 0, 20}, {1, 0, 20}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(touchesVolume(planes, c.box), c.touches) << c.what;
}

TEST(ViewVolume, PlanesFollowTheCameraPose) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({5, 0, 5}, {0, 180, 0});  // looking along -Z
    const ViewVolume planes = cam.viewVolume();
    EXPECT_TRUE(touchesVolume(planes, Bounds::fromCenterSize({5, 0, -5}, Vec3(1))));
    EXPECT_FALSE(touchesVolume(planes, Bounds::fromCenterSize({5, 0, 15}, Vec3(1))));
    // Inward normals: the near plane's normal is the camera's forward.
    EXPECT_NEAR(planes[4].normal.z, -1, 1e-5f);
    EXPECT_NEAR(planes[5].normal.z, 1, 1e-5f);
}

// A point is inside the planes exactly when it projects into [0, 1] x [0, 1] between the clip
// distances: the two descriptions of the view must agree.
TEST(ViewVolume, PointsInsideThePlanesAreThoseThatProjectIntoTheView) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({-2, 1, 4}, {15, 60, 5}, 55, 1.6f);
    cam.nearClip = 0.5f;
    cam.farClip = 30;
    const ViewVolume planes = cam.viewVolume();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-40, 40);
    int inside = 0;
    for (int i = 0; i < 4000; ++i) {
        Vec3 p{u(rng), u(rng) * 0.5f, u(rng)};
        Vec3 v = cam.worldToViewport(p);
        // Leave out points within a hair of a boundary, where either answer is right.
        float margin = std::min({std::abs(v.x), std::abs(1 - v.x), std::abs(v.y), std::abs(1 - v.y)});
        if (margin < 1e-3f || std::abs(v.z - cam.nearClip) < 1e-3f || std::abs(v.z - cam.farClip) < 1e-3f) continue;
        bool projected = v.z >= cam.nearClip && v.z <= cam.farClip && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        inside += projected;
        ASSERT_EQ(containsPoint(planes, p), projected) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_GT(inside, 20);  // the sample did reach into the view
}

TEST(Bounds, TransformedBoxesCoverTheTurnedCorners) {
    Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    Mat4 m = glm::translate(Mat4(1), Vec3(10, 0, 0)) * glm::mat4_cast(angleAxisDegrees(45, vec::up)) *
             glm::scale(Mat4(1), Vec3(2, 1, 2));
    Bounds b = unit.transformed(m);
    const float half = std::sqrt(2.0f);  // a 2 x 2 square turned 45 degrees
    EXPECT_NEAR(b.min.x, 10 - half, 1e-4f);
    EXPECT_NEAR(b.max.x, 10 + half, 1e-4f);
    EXPECT_NEAR(b.min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max.z, half, 1e-4f);
}

TEST(Bounds, RenderersReportTheirMeshBoxInTheWorld) {
    rtest::RenderWorld w;
    auto& r = w.mesh("Crate", "cube", {1, 2, 3}, w.material("m"), {2, 4, 6});
    Bounds b = r.worldBounds();
    EXPECT_NEAR(b.min.x, 0, 1e-5f);
    EXPECT_NEAR(b.max.y, 4, 1e-5f);
    EXPECT_NEAR(b.size().z, 6, 1e-5f);
    // Without a mesh: an empty box where the object stands.
    auto& bare = w.scene->create("Bare");
    bare.transform().setPosition({7, 0, 0});
    auto& r2 = bare.addComponent<MeshDrawer>();
    EXPECT_EQ(r2.mesh(), nullptr);
    EXPECT_EQ(r2.worldBounds(), (Bounds{{7, 0, 0}, {7, 0, 0}}));
}

}  // namespace
