// Whether the player looks at the apparition: distance, clear sight, and the view's edges.
#include "CoreFixture.h"

#include <ash/physics/BoxShape.h>

#include <gtest/gtest.h>

using ashgrove::LookThaelis;

namespace {

struct Sight : ::testing::Test {
    coretest::Bench b;
    ash::SceneObject *eye{}, *her{};
    ash::render::Camera* cam{};
    LookThaelis* look{};

    void SetUp() override {
        ash::Scene& s = b.scene();
        eye = &s.create("Eye");
        eye->transform().setPosition({0, 1.6f, 0});
        cam = &eye->addComponent<ash::render::Camera>();
        cam->isMain = true;
        cam->aspect = 16.0f / 9.0f;
        cam->fieldOfView = 60;
        look = &eye->addComponent<LookThaelis>();
        look->Layer = ash::LayerMask::all();
        her = &s.create("Thaelis");
        her->addComponent<ash::BoxShape>().size = ash::Vec3(0.2f);
        look->Thaelis = her;
    }
    bool at(ash::Vec3 p) {
        her->transform().setPosition(p);
        b.frames(1, 0.05f);  // casts see colliders as of the last physics step
        return look->isLooking();
    }
    // A point `dist` metres away through a viewport point.
    ash::Vec3 through(float vx, float vy, float dist) {
        auto ray = cam->viewportPointToRay({vx, vy});
        return eye->transform().position() + ray.direction * dist;
    }
};

TEST_F(Sight, Distance) {
    EXPECT_TRUE(at({0, 1.6f, 19.9f}));
    EXPECT_FALSE(at({0, 1.6f, 21.6f}));
    // Exactly 20 m is too far: placed so that the distance computes to 20.
    her->transform().setPosition({0, 1.6f, 0});
    her->transform().setPosition(eye->transform().position() + ash::Vec3(0, 0, 20));
    b.frames(1, 0.05f);
    ASSERT_EQ(glm::distance(eye->transform().position(), her->transform().position()), 20.0f);
    EXPECT_FALSE(look->isLooking());
}

TEST_F(Sight, ViewportEdges) {
    EXPECT_TRUE(at(through(0.99f, 0.5f, 10)));
    EXPECT_FALSE(at(through(1.02f, 0.5f, 10))) << "pivot just off the right edge";
    EXPECT_TRUE(at(through(0.01f, 0.98f, 10)));
    EXPECT_FALSE(at(through(0.5f, -0.02f, 10)));
    EXPECT_FALSE(at({0, 1.6f, -5})) << "behind the camera";
}

TEST_F(Sight, WallsChildrenAndLayers) {
    auto& wall = b.scene().create("Wall");
    wall.transform().setPosition({0, 1.6f, 5});
    wall.addComponent<ash::BoxShape>().size = ash::Vec3(4, 4, 0.2f);
    wall.setLayer(3);
    EXPECT_FALSE(at({0, 1.6f, 8}));
    look->Layer = ash::LayerMask::all().without(3);  // the wall is not in the mask
    EXPECT_TRUE(at({0, 1.6f, 8}));
    wall.setActive(false);

    her->setLayer(4);
    look->Layer = ash::LayerMask::all().without(4);
    EXPECT_FALSE(at({0, 1.6f, 8})) << "her collider must be in the mask";
    look->Layer = ash::LayerMask::all();

    // The line hits a collider of her child first.
    auto& veil = b.scene().create("Veil", her);
    veil.transform().setLocalPosition({0, 0, -0.5f});
    veil.addComponent<ash::BoxShape>().size = ash::Vec3(1, 1, 0.1f);
    EXPECT_FALSE(at({0, 1.6f, 8}));
    veil.setActive(false);
    EXPECT_TRUE(at({0, 1.6f, 8}));

    her->setActive(false);  // switched off by the settings
    b.frames(1);
    EXPECT_FALSE(look->isLooking());
    look->Thaelis = nullptr;
    EXPECT_FALSE(look->isLooking());
}

}  // namespace
