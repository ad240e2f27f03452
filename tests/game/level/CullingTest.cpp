// Culling: meshes outside the camera's view are switched off and on again, logged per change.
#include "CoreFixture.h"
#include "Scripts/HiddenMeshOptimizer.h"

#include <ash/log/Log.h>
#include <ash/render/Mesh.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/MeshHolder.h>

#include <gtest/gtest.h>

namespace {

// Checks that drawers outside the main camera's view get disabled and come back when the view or
// the optimizer changes. SetUp puts a camera, looking along +z, and the optimizer into one bench
// scene; the tests then add meshes, run frames so that the optimizer acts, and read the drawers'
// enabled flags. Where log lines matter, the capture is opened before the frames that should
// produce them.
struct Culling : ::testing::Test {
    coretest::Bench b;
    ash::render::Camera* cam{};
    ashgrove::HiddenMeshOptimizer* opt{};
    std::shared_ptr<ash::render::Mesh> cube = ash::render::makePrimitive("cube");

    void SetUp() override {
        auto& eye = b.scene().create("Eye");
        cam = &eye.addComponent<ash::render::Camera>();
        cam->isMain = true;
        // Aspect 1 makes the view as wide as it is high, so the edge test can take tan 30 for the
        // right side too.
        cam->aspect = 1;
        cam->fieldOfView = 60;
        cam->farClip = 100;
        opt = &b.scene().create("Optimizer").addComponent<ashgrove::HiddenMeshOptimizer>();
    }
    ash::render::MeshDrawer& mesh(const char* name, ash::Vec3 at, bool withMesh = true) {
        auto& o = b.scene().create(name);
        o.transform().setPosition(at);
        if (withMesh) o.addComponent<ash::render::MeshHolder>().mesh = cube;
        return o.addComponent<ash::render::MeshDrawer>();
    }
    void face(float yaw) { cam->transform().setRotation(ash::eulerDegrees({0, yaw, 0})); }
};

TEST_F(Culling, MeshesBehindGoOffAndComeBackWhenTurnedTo) {
    auto& front = mesh("Front", {0, 0, 10});
    auto& back = mesh("Back", {0, 0, -10});
    ash::log::Capture logs;
    b.frames(3);
    EXPECT_TRUE(front.enabled());
    EXPECT_FALSE(back.enabled());
    EXPECT_EQ(logs.count("[Görünmüyor] Back - 24 Vertex, 12 Triangle"), 1) << "once per change, not per frame";
    face(180);
    b.frames(3);
    EXPECT_TRUE(back.enabled());
    EXPECT_FALSE(front.enabled());
    EXPECT_EQ(logs.count("[Görünüyor] Back"), 1);
    EXPECT_EQ(logs.count("[Görünmüyor] Front - 24 Vertex, 12 Triangle"), 1);
}

TEST_F(Culling, SwitchedOffItGivesBackWhatItHid) {
    auto& back = mesh("Back", {0, 0, -10});
    b.frames(1);
    ASSERT_FALSE(back.enabled());
    // The drawer is read again with no frame in between, so the restore has to happen inside this
    // call.
    opt->setEnabled(false);
    EXPECT_TRUE(back.enabled());
    b.frames(2);
    EXPECT_TRUE(back.enabled()) << "nothing is culled while it is off";
}

TEST_F(Culling, ABoxTouchingTheEdgeStaysDrawn) {
    // The cube's centre is just outside the 60 degree view to the right, its near face inside.
    const float halfWidth = 10 * std::tan(glm::radians(30.0f));
    // For a cube one unit wide the left side is at x = 5.77 + 0.45 - 0.5 = 5.72, while at its far
    // side, z = 10.5, the view reaches 6.06, so a corner is still in view. With 1.2 the left side
    // is at 6.47, beyond that.
    auto& edge = mesh("Edge", {halfWidth + 0.45f, 0, 10});
    auto& out = mesh("Out", {halfWidth + 1.2f, 0, 10});
    b.frames(1);
    EXPECT_TRUE(edge.enabled());
    EXPECT_FALSE(out.enabled());
}

TEST_F(Culling, OnlyItsOwnSwitchOffsAreUndone) {
    auto& other = mesh("SwitchedOffElsewhere", {0, 0, 10});
    other.setEnabled(false);
    auto& empty = mesh("NoMesh", {0, 0, -10}, false);
    auto& inactive = mesh("Inactive", {0, 0, -10});
    inactive.object().setActive(false);
    ash::log::Capture logs;
    b.frames(2);
    EXPECT_FALSE(other.enabled()) << "not ours to switch on";
    EXPECT_TRUE(empty.enabled()) << "nothing to count: left drawn";
    // No frame runs after this, so the flag read next is what the two frames left behind while the
    // object was inactive.
    inactive.object().setActive(true);
    EXPECT_TRUE(inactive.enabled()) << "an inactive object is not examined";
    EXPECT_TRUE(logs.entries().empty());
}

TEST_F(Culling, TwoHiddenMeshesLogTheirOwnLines) {
    mesh("Left", {-10, 0, 0});
    mesh("Right", {10, 0, 0});
    ash::log::Capture logs;
    b.frames(1);
    EXPECT_EQ(logs.count("[Görünmüyor] Left - 24 Vertex, 12 Triangle"), 1);
    EXPECT_EQ(logs.count("[Görünmüyor] Right - 24 Vertex, 12 Triangle"), 1);
    EXPECT_EQ(opt->hiddenCount(), 2);
}

}  // namespace
