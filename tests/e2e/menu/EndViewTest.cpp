// The end scene as its camera sees it: the whole front of the house in the picture and through
// the fog, the porch light in sight and lighting the shut door, and the words kept off both.
#include "Modules.h"
#include "SceneKit.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Camera.h>
#include <ash/render/Environment.h>
#include <ash/render/Light.h>
#include <ash/ui/RectLayout.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct EndView : ::testing::Test {
    ash::Runtime rt;
    void SetUp() override {
        ash::log::setEcho(false);
        ashgrove::installModules(rt);
        ASSERT_TRUE(rt.loadSceneNow("TrappScen"));
        for (int i = 0; i < 2; ++i) rt.frame(1.0f / 60);
        cam = ash::render::Camera::main(rt.scene());
        ASSERT_NE(cam, nullptr);
    }
    ash::SceneObject* at(const std::string& path) {
        ash::SceneObject* o = testkit::objectAt(rt.scene(), path);
        if (!o) ADD_FAILURE() << path << " is not in the end scene";
        return o;
    }
    // The front face's corners of a box drawn from a scaled cube (its face towards -z).
    std::vector<ash::Vec3> frontCorners(ash::SceneObject& box) {
        const ash::Vec3 c = box.transform().position(), half = box.transform().localScale() * 0.5f;
        return {c + ash::Vec3(-half.x, -half.y, -half.z), c + ash::Vec3(half.x, -half.y, -half.z),
                c + ash::Vec3(-half.x, half.y, -half.z), c + ash::Vec3(half.x, half.y, -half.z)};
    }
    ash::render::Camera* cam{};
};

TEST_F(EndView, TheHouseAndItsPorchLightAreInThePicture) {
    ash::SceneObject* walls = at("Outside/House/Walls");
    ash::SceneObject* door = at("Outside/House/Door");
    ash::SceneObject* lamp = at("Outside/House/PorchLight");
    ASSERT_TRUE(walls && door && lamp);
    const auto* env = rt.scene().findService<ash::render::Environment>();
    const float fogEnd = env ? env->fogEnd : 1e9f;

    ash::Vec2 lo{1e9f}, hi{-1e9f};
    for (const ash::Vec3& p : frontCorners(*walls)) {
        EXPECT_TRUE(cam->inView(p)) << "a corner of the house's front is out of the picture";
        EXPECT_LT(glm::distance(p, cam->transform().position()), fogEnd * 0.6f) << "the fog swallows the house";
        const ash::Vec3 s = cam->worldToScreen(p);
        lo = glm::min(lo, ash::Vec2(s));
        hi = glm::max(hi, ash::Vec2(s));
    }
    const ash::UiRect house{lo, hi};
    EXPECT_GT(house.height(), 720 * 0.35f) << "the house is a speck on the screen";

    const auto* light = lamp->getComponent<ash::render::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(cam->inView(lamp->transform().position()));
    EXPECT_TRUE(cam->inView(door->transform().position()));
    EXPECT_LT(glm::distance(lamp->transform().position(), door->transform().position()), light->range * 0.25f)
        << "the porch light is too far from the door to light it";
    ASSERT_NE(lamp->findChild("Bulb"), nullptr) << "a light with no bulb to see";

    // The words keep to the sky and the yard.
    const ash::Vec2 bulb = ash::Vec2(cam->worldToScreen(lamp->transform().position()));
    for (const char* words : {"Canvas/Title", "Canvas/Text"}) {
        ash::SceneObject* w = at(words);
        ASSERT_NE(w, nullptr);
        const ash::UiRect r = w->getComponent<ash::RectLayout>()->screenRect();
        EXPECT_FALSE(r.contains(bulb)) << words << " covers the porch light";
        const bool overHouse = r.min.x < house.max.x && house.min.x < r.max.x && r.min.y < house.max.y &&
                               house.min.y < r.max.y;
        EXPECT_FALSE(overHouse) << words << " lies over the house";
    }
}

}  // namespace
