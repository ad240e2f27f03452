// Viewport projection of world points, through our left-handed world into GL's clip space.
#include "RenderKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace ash;
using namespace ash::render;

namespace {

const float kTan30 = std::tan(glm::radians(30.0f));
const float kAspect = 16.0f / 9.0f;

struct ProjectCase {
    const char* what;
    Vec3 point;
    Vec3 expected;  // viewport x, y, depth
};

TEST(CameraProjection, PointsOfTheViewMapToTheirViewportPlaces) {
    rtest::RenderWorld w;
    Camera& cam = w.camera();  // at the origin looking along +Z, 60 degrees, 16:9
    const float z = 10, edgeX = z * kTan30 * kAspect, edgeY = z * kTan30;
    const ProjectCase cases[] = {
        {"straight ahead", {0, 0, z}, {0.5f, 0.5f, z}},
        {"right edge", {edgeX, 0, z}, {1, 0.5f, z}},
        {"left edge", {-edgeX, 0, z}, {0, 0.5f, z}},
        {"top edge", {0, edgeY, z}, {0.5f, 1, z}},
        {"bottom-left corner", {-edgeX, -edgeY, z}, {0, 0, z}},
        {"halfway right and up", {edgeX / 2, edgeY / 2, z}, {0.75f, 0.75f, z}},
        {"beyond the right edge", {edgeX * 1.5f, 0, z}, {1.25f, 0.5f, z}},
        {"depth is along the axis, not the distance", {edgeX, edgeY, 4}, {0.5f + 0.5f * edgeX / (4 * kTan30 * kAspect), 0.5f + 0.5f * edgeY / (4 * kTan30), 4}},
    };
    for (const auto& c : cases) {
        Vec3 v = cam.worldToViewport(c.point);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.what;
    }
}

TEST(CameraProjection, BehindTheCameraTheDepthIsNegativeEvenWhenXyLookInside) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({0, 0, 0});
    Vec3 behind = cam.worldToViewport({0, 0, -5});
    EXPECT_NEAR(behind.z, -5, 1e-5f);
    // A point behind and off-axis projects mirrored, inside [0, 1]: only the depth tells.
    Vec3 mirrored = cam.worldToViewport({1, 1, -10});
    EXPECT_GT(mirrored.x, 0);
    EXPECT_LT(mirrored.x, 0.5f);
    EXPECT_LT(mirrored.y, 0.5f);
    EXPECT_LT(mirrored.z, 0);
    // On the camera plane itself: the depth is 0 and off-axis points go off the view.
    Vec3 beside = cam.worldToViewport({1, 0, 0});
    EXPECT_EQ(beside.z, 0);
    EXPECT_TRUE(std::isinf(beside.x));
}

TEST(CameraProjection, InViewMeansInsideAcrossAndInFront) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({0, 0, 0});
    EXPECT_TRUE(cam.inView({0, 0, 10}));
    EXPECT_TRUE(cam.inView({0.5f, -0.5f, 3}));
    EXPECT_FALSE(cam.inView({50, 0, 10})) << "beyond the right edge";
    EXPECT_FALSE(cam.inView({0, -50, 10})) << "below the bottom edge";
    EXPECT_FALSE(cam.inView({1, 1, -10})) << "behind, though it projects inside";
    EXPECT_FALSE(cam.inView({1, 0, 0})) << "beside, on the camera plane";
}

TEST(CameraProjection, TurnedAndMovedCamerasFollowTheLeftHandedConventions) {
    rtest::RenderWorld w;
    // Yaw +90 turns right: the camera looks along +X, and its right is -Z.
    Camera& cam = w.camera({2, 1, 3}, {0, 90, 0});
    Vec3 ahead = cam.worldToViewport({12, 1, 3});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_GT(cam.worldToViewport({12, 1, 0}).x, 0.5f);  // towards -Z: on the right
    EXPECT_LT(cam.worldToViewport({12, 1, 6}).x, 0.5f);

    // A positive pitch looks down: a point straight below the old axis comes to the centre.
    cam.transform().setRotation(eulerDegrees({45, 0, 0}));
    cam.transform().setPosition({0, 10, 0});
    Vec3 down = cam.worldToViewport({0, 0, 10});
    EXPECT_NEAR(down.x, 0.5f, 1e-4f);
    EXPECT_NEAR(down.y, 0.5f, 1e-4f);
    EXPECT_NEAR(down.z, std::sqrt(200.0f), 1e-3f);
}

TEST(CameraProjection, AspectFollowsTheScreenUnlessSet) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({0, 0, 0}, {0, 0, 0}, 60, 0);
    Screen::setSize(800, 800);
    EXPECT_FLOAT_EQ(cam.effectiveAspect(), 1);
    EXPECT_NEAR(cam.worldToViewport({10 * kTan30, 0, 10}).x, 1, 1e-4f);
    Screen::setSize(1600, 800);
    EXPECT_NEAR(cam.worldToViewport({10 * kTan30, 0, 10}).x, 0.75f, 1e-4f);
    cam.aspect = 1;
    EXPECT_NEAR(cam.worldToViewport({10 * kTan30, 0, 10}).x, 1, 1e-4f);
}

// The GL matrices the renderer draws with must put points where worldToViewport says, and keep
// the depth order; a handedness slip in the view matrix mirrors the picture.
TEST(CameraProjection, DrawingMatricesAgreeWithTheViewportProjection) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({1, 2, -3}, {20, -35, 10}, 70, 1.5f);
    cam.nearClip = 0.1f;
    cam.farClip = 100;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1), d(0.5f, 60);
    Mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    float lastNdcZ = -2;
    for (int i = 0; i < 200; ++i) {
        Vec3 local{u(rng) * 0.9f, u(rng) * 0.9f, 1};
        float depth = i < 100 ? d(rng) : 1.0f + float(i - 100) * 0.5f;
        Vec3 p = cam.transform().pointToWorld(local * depth);  // scale 1: local camera space
        Vec4 clip = vp * Vec4(p, 1);
        Vec3 ndc = Vec3(clip) / clip.w;
        Vec3 v = cam.worldToViewport(p);
        ASSERT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-3f) << i;
        ASSERT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-3f) << i;
        ASSERT_NEAR(clip.w, v.z, 1e-3f) << i;
        if (i >= 100) {
            EXPECT_GT(ndc.z, lastNdcZ) << "depth order at " << i;
            lastNdcZ = ndc.z;
        }
    }
}

TEST(CameraProjection, ViewportRaysPassThroughWhatProjectsThere) {
    rtest::RenderWorld w;
    Camera& cam = w.camera({0, 1, 0}, {10, 30, 0});
    for (Vec2 vp : {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 1), Vec2(0.2f, 0.9f)}) {
        Ray r = cam.viewportPointToRay(vp);
        Vec3 v = cam.worldToViewport(r.origin + r.direction * 7.0f);
        EXPECT_NEAR(v.x, vp.x, 1e-4f);
        EXPECT_NEAR(v.y, vp.y, 1e-4f);
        EXPECT_GT(v.z, 0);
    }
}

TEST(CameraMain, TheFirstLiveCameraFlaggedMain) {
    rtest::RenderWorld w;
    EXPECT_EQ(Camera::main(*w.scene), nullptr);
    auto& eye = w.scene->create("Eye").addComponent<Camera>();  // projection only
    EXPECT_EQ(Camera::main(*w.scene), nullptr);
    Camera& player = w.camera();
    EXPECT_EQ(Camera::main(*w.scene), &player);
    player.object().setActive(false);
    EXPECT_EQ(Camera::main(*w.scene), nullptr);
    eye.isMain = true;
    EXPECT_EQ(Camera::main(*w.scene), &eye);
}

}  // namespace
