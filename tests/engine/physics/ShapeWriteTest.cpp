// The world rebuilds a collider only after a shape field, trigger flag or layer is written: every
// kind of writer (code, animation curves) must still reach the casts.
#include "PhysicsFixture.h"

#include <ash/anim/Anim.h>

#include <functional>
#include <ostream>

namespace ash::test {
namespace {

using anim::AnimationClip;
using anim::AnimationPlayer;
using anim::WrapMode;

struct ShapeWriteCase {
    const char* name;
    std::function<void(BoxShape&)> write;
    float distance;  // of the ray's hit afterwards; 0: no hit
};
void PrintTo(const ShapeWriteCase& c, std::ostream* os) { *os << c.name; }

// A clip that takes a number field of the box from `from` to `to` in 0.1 s and holds it.
void playFieldClip(BoxShape& door, const char* component, const char* field, Vec3 from, Vec3 to) {
    auto clip = std::make_shared<AnimationClip>("Change", 0.1f, WrapMode::Clamp);
    auto& cv = clip->field("", component, field, 3);
    cv.addKey(0, from);
    cv.addKey(0.1f, to);
    auto& player = door.object().addComponent<AnimationPlayer>();
    player.addClip(clip);
    player.play("Change");
}

const ShapeWriteCase kShapeWrites[] = {
    {"CodeGrowsTheBox", [](BoxShape& b) { b.size = {1, 2, 2}; }, 1.0f},
    {"CodeMovesTheCentre", [](BoxShape& b) { b.center = {0, 0, 1}; }, 2.95f},
    {"CodeMakesItATrigger", [](BoxShape& b) { b.isTrigger = true; }, 0},
    {"LayerChangedToIgnoreRays", [](BoxShape& b) { b.object().setLayer(Layers::kIgnoreRays); }, 0},
    {"ClipGrowsTheBox",
     [](BoxShape& b) { playFieldClip(b, "BoxShape", "size", {1, 2, 0.1f}, {1, 2, 2}); }, 1.0f},
    {"ClipMovesTheCentre",
     [](BoxShape& b) { playFieldClip(b, "BoxShape", "center", {0, 0, 0}, {0, 0, 1}); }, 2.95f},
};

class ShapeWriteTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeWriteCase> {
protected:
    ShapeWriteTest() { anim::install(rt); }
};

TEST_P(ShapeWriteTest, ReachesTheCastsAfterTheNextStep) {
    BoxShape& door = box("Door", {0, 0, 2}, {1, 2, 0.1f});
    frames(3);  // placed and stepped: from here on only a write makes the world look again
    auto before = world().raycast({0, 0, 0}, vec::forward, 10);
    ASSERT_TRUE(before);
    EXPECT_NEAR(before->distance, 1.95f, 1e-3f);

    GetParam().write(door);
    frames(10);
    auto after = world().raycast({0, 0, 0}, vec::forward, 10);
    if (GetParam().distance == 0) {
        EXPECT_FALSE(after);
    } else {
        ASSERT_TRUE(after);
        EXPECT_NEAR(after->distance, GetParam().distance, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, ShapeWriteTest, ::testing::ValuesIn(kShapeWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ash::test
