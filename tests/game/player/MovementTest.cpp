// Walking, crouching and looking, measured on a real character controller over a floor.
#include "PlayerKit.h"
#include "Scripts/PrefKeys.h"

#include <gtest/gtest.h>

using ash::Key;
using playertest::Kit;
using playertest::kDt;
using playertest::Vec2;
using playertest::Vec3;

namespace {

struct SpeedCase {
    const char* name;
    float h, v;          // keyboard axes
    bool crouch;
    bool cover;          // a low board over the whole walk
    bool stuck;
    float expected;
};

class Speeds : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(Speeds, HorizontalSpeedFollowsPostureAndCover) {
    const SpeedCase& c = GetParam();
    Kit k;
    if (c.cover) k.box("Bed", {0, 2.1f, 5}, {8, 0.2f, 16});  // underside 2.0 m, 1.08 m above the origin
    auto& fps = k.makePlayer();
    k.frames(10);  // settle on the floor
    ASSERT_TRUE(k.cc->isGrounded());
    if (c.crouch) {
        k.tapKey(Key::C);
        k.frames(2);
        ASSERT_TRUE(fps.isCrouching);
        EXPECT_EQ(fps.PlayerInHole, c.cover);
    }
    fps.isStuck = c.stuck;
    const float y0 = k.feet().y;
    k.rt.input().setAxis("Horizontal", c.h);
    k.rt.input().setAxis("Vertical", c.v);
    k.frames(1);  // the speed rule of this frame reads last frame's head room
    EXPECT_NEAR(k.measureSpeed(60), c.expected, 0.01f * c.expected + 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(fps.moveSpeed, c.stuck ? 0.0f : c.crouch ? (c.cover ? 2.0f : 1.0f) : 5.25f);
    EXPECT_NEAR(k.feet().y, y0, 1e-3f) << "the constant fall is absorbed by the floor";
    EXPECT_EQ(fps.PlayerInHole, c.crouch && c.cover);
}

INSTANTIATE_TEST_SUITE_P(Table, Speeds,
                         ::testing::Values(SpeedCase{"standing", 0, 1, false, false, false, 5.25f},
                                           SpeedCase{"standing backwards", 0, -1, false, false, false, 5.25f},
                                           SpeedCase{"diagonal is no faster", 1, 1, false, false, false, 5.25f},
                                           SpeedCase{"standing under cover", 0, 1, false, true, false, 5.25f},
                                           SpeedCase{"crouched in the open", 1, 0, true, false, false, 1.0f},
                                           SpeedCase{"crouched under cover", 0, 1, true, true, false, 2.0f},
                                           SpeedCase{"stuck standing", 0, 1, false, false, true, 0.0f},
                                           SpeedCase{"stuck crouched", 1, 1, true, true, true, 0.0f},
                                           SpeedCase{"half axis", 0, 0.5f, false, false, false, 2.625f}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Movement, DiagonalKeysMoveAlongTheDiagonalAtFullSpeed) {
    Kit k;
    k.makePlayer();
    k.frames(10);
    k.rt.input().keyEvent(Key::W, true);
    k.rt.input().keyEvent(Key::D, true);
    k.frames(1);
    const Vec3 a = k.flat(k.feet());
    k.frames(60);
    const Vec3 d = k.flat(k.feet()) - a;
    EXPECT_NEAR(glm::length(d), 5.25f, 0.05f);
    EXPECT_NEAR(d.x, d.z, 0.01f);  // right and forward in equal parts
}

TEST(Movement, WalksAlongTheBodyAfterTurning) {
    Kit k;
    k.makePlayer();
    k.player->transform().setRotation(ash::angleAxisDegrees(90, ash::vec::up));  // facing +X
    k.frames(10);
    k.rt.input().setAxis("Vertical", 1);
    k.frames(1);
    const Vec3 a = k.feet();
    k.frames(30);
    const Vec3 d = k.feet() - a;
    EXPECT_NEAR(d.x, 5.25f * 30 * kDt, 0.03f);
    EXPECT_NEAR(d.z, 0, 0.01f);
}

TEST(Movement, FallsAtAConstantSpeedNotAccumulated) {
    Kit k;
    auto& fps = k.makePlayer({0, 20, 0});
    fps.gravity = -9.81f;
    k.frames(2);
    const float y0 = k.feet().y;
    k.frames(60);
    EXPECT_NEAR(y0 - k.feet().y, 9.81f, 0.01f);  // one second of constant fall
}

TEST(Movement, NoControlMeansNoMoveAtAllNotEvenAFall) {
    Kit k;
    auto& fps = k.makePlayer({0, 5, 0});
    fps.canControl = false;
    const Vec3 before = k.feet();
    k.rt.input().setAxis("Vertical", 1);
    k.tapKey(Key::C);
    k.rt.input().mouseMotion({300, 200});
    k.frames(30);
    EXPECT_EQ(k.feet(), before);
    EXPECT_FALSE(fps.isCrouching);
    EXPECT_FLOAT_EQ(k.yaw(), 0);
    EXPECT_FLOAT_EQ(k.pitch(), 0);
}

TEST(Movement, PausedMovesNothingButStillReadsTheSensitivity) {
    Kit k;
    auto& fps = k.makePlayer();
    k.frames(10);
    k.rt.time().setScale(0);
    ashgrove::PrefKeys::Sen.write(k.rt.prefs(), 1.25f);
    const Vec3 before = k.feet();
    k.rt.input().setAxis("Vertical", 1);
    k.rt.input().mouseMotion({500, 500});
    k.frames(20);
    EXPECT_FLOAT_EQ(fps.lookSpeed, 1.25f);
    EXPECT_NEAR(glm::length(k.feet() - before), 0, 1e-5f);
    EXPECT_FLOAT_EQ(k.yaw(), 0);
    EXPECT_FLOAT_EQ(k.pitch(), 0);
}

TEST(Movement, HeadBobWhileWalkingAndIdleSpeedFromTheWalkTimer) {
    Kit k;
    auto& fps = k.makePlayer();
    k.frames(1);
    // Standing still from the start: the timer runs down from 0, the idle clip runs backwards
    // slowly until the timer passes -1, then at 0.2.
    EXPECT_TRUE(k.pivot->isPlaying("HeadIdleAnimation"));
    EXPECT_NEAR(k.pivot->speed("HeadIdleAnimation"), -kDt / 7.5f, 1e-5f);
    k.frames(59);
    EXPECT_LT(fps.walkTimer(), -0.99f);
    EXPECT_LT(k.pivot->speed("HeadIdleAnimation"), 0);
    k.frames(2);
    EXPECT_LE(fps.walkTimer(), -1);
    EXPECT_FLOAT_EQ(k.pivot->speed("HeadIdleAnimation"), 0.2f);

    k.rt.input().setAxis("Vertical", 1);
    k.frames(1);
    EXPECT_TRUE(fps.isWalking());
    EXPECT_FLOAT_EQ(k.pivot->speed("HeadBobAnim2"), 1.25f);
    EXPECT_EQ(k.pivot->current(), "HeadBobAnim2");
    k.seconds(15);  // tops out just above 12.5
    EXPECT_GE(fps.walkTimer(), 12.5f);
    EXPECT_LT(fps.walkTimer(), 12.5f + kDt * 1.01f);
    const float top = fps.walkTimer();

    k.rt.input().setAxis("Vertical", 0);
    k.frames(1);
    EXPECT_FALSE(fps.isWalking());
    EXPECT_EQ(k.pivot->current(), "HeadIdleAnimation");
    EXPECT_NEAR(k.pivot->speed("HeadIdleAnimation"), (top - kDt) / 7.5f, 1e-4f);  // about 1.67
}

TEST(Movement, MissingCameraPivotIsReportedOnceAndWalkingGoesOn) {
    Kit k;
    ash::log::Capture logs;
    auto& fps = k.makePlayer({0, 0, 0}, false);
    k.rt.input().setAxis("Vertical", 1);
    k.frames(30);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
    EXPECT_GT(k.feet().z, 1.0f);
    EXPECT_TRUE(fps.isWalking());
}

// Crouching

TEST(Crouch, TogglesAtMostOncePerLockOut) {
    Kit k;
    auto& fps = k.makePlayer();
    k.frames(5);
    k.tapKey(Key::C);
    k.frames(1);
    EXPECT_TRUE(fps.isCrouching);
    EXPECT_FALSE(fps.canCrouch);
    EXPECT_TRUE(k.body->isPlaying("Crouch"));
    k.frames(5);
    k.tapKey(Key::C);  // 0.1 s later: refused
    k.frames(1);
    EXPECT_TRUE(fps.isCrouching);
    k.frames(8);  // 0.23 s after the toggle
    EXPECT_TRUE(fps.canCrouch);
    k.tapKey(Key::C);
    k.frames(1);
    EXPECT_FALSE(fps.isCrouching);
    EXPECT_TRUE(k.body->isPlaying("Stand"));
    EXPECT_FALSE(fps.canCrouch);
}

TEST(Crouch, TheLockOutRunsInScaledTime) {
    Kit k;
    auto& fps = k.makePlayer();
    k.frames(2);
    fps.C();
    k.rt.time().setScale(0);
    k.frames(60);
    EXPECT_FALSE(fps.canCrouch);
    k.rt.time().setScale(1);
    k.frames(13);
    EXPECT_TRUE(fps.canCrouch);
}

TEST(Crouch, StuckRefusesTheKeyButNotTheButton) {
    Kit k;
    auto& fps = k.makePlayer();
    k.frames(2);
    fps.isStuck = true;
    k.tapKey(Key::C);
    k.frames(1);
    EXPECT_FALSE(fps.isCrouching);
    fps.C();  // the on-screen button's action
    EXPECT_TRUE(fps.isCrouching);
}

TEST(Crouch, HeadRoomKeepsTheCrouchedPlayerDownUntilOutInTheOpen) {
    Kit k;
    k.box("Bed", {0, 2.1f, 0}, {3, 0.2f, 3});  // covers x, z in -1.5..1.5
    auto& fps = k.makePlayer();
    k.frames(5);
    EXPECT_FALSE(fps.PlayerInHole) << "not refreshed while standing";
    k.tapKey(Key::C);
    k.frames(1);
    EXPECT_FALSE(fps.PlayerInHole) << "the ray runs before the key in the frame step";
    k.frames(1);
    EXPECT_TRUE(fps.PlayerInHole);
    k.seconds(0.3f);
    k.tapKey(Key::C);
    k.frames(1);
    EXPECT_TRUE(fps.isCrouching) << "no room to stand";
    EXPECT_TRUE(fps.canCrouch) << "a refused stand starts no lock-out";

    // Walk out from under it, crouched at 2, then 1 in the open.
    k.rt.input().setAxis("Vertical", 1);
    while (k.feet().z < 2.0f) k.frames(1);
    k.rt.input().setAxis("Vertical", 0);
    k.frames(1);
    EXPECT_FALSE(fps.PlayerInHole);
    EXPECT_FLOAT_EQ(fps.moveSpeed, 1.0f);
    k.tapKey(Key::C);
    k.frames(1);
    EXPECT_FALSE(fps.isCrouching);
}

TEST(Crouch, TheHeadRoomRayIgnoresLayersOutsideTheMask) {
    Kit k;
    auto& board = k.box("Lamp", {0, 2.1f, 0}, {3, 0.2f, 3});
    board.setLayer(5);
    auto& fps = k.makePlayer();
    fps.Layer = ash::LayerMask::of(0);
    k.frames(2);
    fps.C();
    k.frames(1);
    EXPECT_FALSE(fps.PlayerInHole);
    // Higher than 1.75 above the origin on the mask's own layer is no cover either.
    board.setLayer(0);
    const float origin = k.feet().y;
    board.transform().setPosition({0, origin + 1.8f + 0.1f, 0});  // underside 1.8 above
    k.scene().service<ash::PhysicsWorld>().syncTransforms();
    k.frames(1);
    EXPECT_FALSE(fps.PlayerInHole);
    board.transform().setPosition({0, origin + 1.7f + 0.1f, 0});
    k.scene().service<ash::PhysicsWorld>().syncTransforms();
    k.frames(1);
    EXPECT_TRUE(fps.PlayerInHole);
}

TEST(Crouch, StandUpUnderCoverStandsAndKeepsTheFlag) {
    Kit k;
    k.box("Bed", {0, 2.1f, 0}, {3, 0.2f, 3});
    auto& fps = k.makePlayer();
    k.frames(2);
    fps.C();
    k.frames(1);
    ASSERT_TRUE(fps.PlayerInHole);
    k.seconds(0.3f);
    fps.StandUp();
    EXPECT_FALSE(fps.isCrouching);
    EXPECT_FALSE(fps.canCrouch);
    EXPECT_TRUE(k.body->isPlaying("Stand"));
    k.frames(1);
    EXPECT_TRUE(fps.PlayerInHole) << "kept until the player next crouches";
    EXPECT_FLOAT_EQ(fps.moveSpeed, 5.25f);
    k.seconds(0.25f);
    EXPECT_TRUE(fps.canCrouch);
}

// Looking

struct PitchCase {
    const char* name;
    float mouseY;  // pixels; positive moves the mouse up
    float minA, maxA;
    float expected;
};
class Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitch, StopsAtTheLimits) {
    const PitchCase& c = GetParam();
    Kit k;
    auto& fps = k.makePlayer();
    fps.minLookAngle = c.minA;
    fps.maxLookAngle = c.maxA;
    k.frames(1);
    // Ten frames of the same motion: the limit holds however far the mouse goes.
    for (int i = 0; i < 10; ++i) {
        k.rt.input().mouseMotion({0, c.mouseY});
        k.frames(1);
    }
    EXPECT_NEAR(fps.verticalRotation(), c.expected, 1e-4f);
    EXPECT_NEAR(k.pitch(), c.expected, 0.01f);
    // And back: the stored pitch was clamped, so the way back starts at the limit.
    k.rt.input().mouseMotion({0, -c.mouseY / 100});
    k.frames(1);
    EXPECT_NEAR(fps.verticalRotation(), std::clamp(c.expected + c.mouseY / 100 * 0.1f * ashgrove::PrefKeys::Sen.fallback, c.minA, c.maxA), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, Pitch,
                         ::testing::Values(PitchCase{"FarDown", -1000, -90, 90, 90},  // mouse down: looks down
                                           PitchCase{"FarUp", 1000, -90, 90, -90},    // mouse up: looks up
                                           PitchCase{"SmallStep", 2, -90, 90, -7},    // 10 x 2 px x 0.1 x 3.5
                                           PitchCase{"DownToNarrowLimit", -500, -30, 45, 45},
                                           PitchCase{"UpToNarrowLimit", 500, -30, 45, -30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Look, YawTurnsTheBodyBySensitivityWithoutFrameTime) {
    Kit k;
    auto& fps = k.makePlayer();
    ashgrove::PrefKeys::Sen.write(k.rt.prefs(), 2);
    k.frames(1);
    k.rt.input().mouseMotion({50, 0});  // "Mouse X" = 5
    k.frames(1, 0.1f);                  // a long frame turns no further
    EXPECT_FLOAT_EQ(fps.lookSpeed, 2);
    EXPECT_NEAR(k.yaw(), 10, 1e-3f);
    EXPECT_NEAR(k.pitch(), 0, 1e-4f);
    EXPECT_TRUE(k.rt.input().cursorLocked());
    EXPECT_FALSE(k.rt.input().cursorVisible());
}

TEST(Look, TheMouseDoesNotLookInTheTouchBuild) {
    Kit k;
    k.rt.platform().touch = true;
    k.makePlayer();
    k.frames(1);
    k.rt.input().mouseMotion({300, 300});
    k.frames(1);
    EXPECT_FLOAT_EQ(k.yaw(), 0);
    EXPECT_FLOAT_EQ(k.pitch(), 0);
    EXPECT_FALSE(k.rt.input().cursorLocked()) << "the touch build frees the cursor every frame";
    EXPECT_TRUE(k.rt.input().cursorVisible());
}

}  // namespace
