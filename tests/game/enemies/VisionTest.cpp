// The chaser's eye: range, view, walls, the player's own collider; Vorna's cone and distance.
#include "EnemyKit.h"

namespace enemytest {
namespace {

struct SightCase {
    const char* name;
    Vec3 player;       // feet
    int wallLayer;     // -1: no wall; else a wall across the way at z = 4
    bool seen;
};

class ChaserSight : public ::testing::TestWithParam<SightCase> {};

// On "Easy" the chaser sees 19.5 m from its own object (the head point is 1.6 m up).
TEST_P(ChaserSight, RangeViewAndWalls) {
    const SightCase& c = GetParam();
    Arena a({{"Diff", 1}});
    Chaser m = a.chaser({0, 0, 0}, {{0, 0, 0}});
    m.ai->setEnabled(false);  // only the eye's answer is looked at
    if (c.wallLayer >= 0) a.wall({0, 1.5f, 4}, {3, 3, 0.2f}, c.wallLayer);
    a.placePlayer(c.player);
    a.frames(3);
    EXPECT_EQ(m.eye->seeDistance(), 19.5f);
    EXPECT_EQ(m.ai->isLookingPlayer, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChaserSight,
    ::testing::Values(SightCase{"At19m", {0, 0, 18.93f}, -1, true}, SightCase{"At20m", {0, 0, 19.94f}, -1, false},
                      SightCase{"BehindAWall", {0, 0, 8}, 9, false}, SightCase{"WallNotInTheMask", {0, 0, 8}, 10, true},
                      SightCase{"BehindTheChaser", {0, 0, -5}, -1, false},
                      SightCase{"OutsideTheViewCone", {9, 0, 3}, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChaserSight, OnlyThePlayersOwnColliderCountsAndAMissIsNoSighting) {
    Arena a;
    Chaser m = a.chaser({0, 0, 0}, {{0, 0, 0}});
    m.ai->setEnabled(false);
    a.placePlayer({0, 0, 6});
    a.frames(2);
    ASSERT_TRUE(m.ai->isLookingPlayer);
    // Something untagged right in front of the player's head is hit first.
    auto& box = a.wall({0, 1.6f, 5.4f}, {0.3f, 0.3f, 0.3f}, 0);
    a.frames(2);
    EXPECT_FALSE(m.ai->isLookingPlayer);
    box.setActive(false);
    a.frames(2);
    ASSERT_TRUE(m.ai->isLookingPlayer);
    // The line meets nothing at all (the player's collider is off): not seen, not the old answer.
    a.player->getComponent<ash::CapsuleShape>()->setEnabled(false);
    a.frames(2);
    EXPECT_FALSE(m.ai->isLookingPlayer);
}

TEST(VornaSight, ConeEdgeDistanceAndObstacles) {
    Arena a;  // "Diff" absent: 45 m
    Vorna v = a.vorna({0, 0, 0}, {{0, 0, 0}});
    v.ai->setEnabled(false);
    v.eye->viewAngle = 45;
    v.eye->myTransform->setPosition({0, 1.6f, 0});  // level with the player's head
    auto at = [&](float degrees, float dist) {
        const float r = glm::radians(degrees);
        a.placePlayer({std::sin(r) * dist, 0, std::cos(r) * dist});
        a.frames(2);
        return v.ai->isLookingPlayer;
    };
    EXPECT_TRUE(at(22.4f, 10));
    EXPECT_FALSE(at(22.6f, 10));
    EXPECT_EQ(v.eye->viewDistance, 45);
    EXPECT_TRUE(at(0, 19));
    auto& wall = a.wall({0, 1.5f, 6}, {3, 3, 0.2f}, 9);
    EXPECT_FALSE(at(0, 10)) << "an obstacle between";
    wall.transform().setPosition({0, 1.5f, 14});
    EXPECT_TRUE(at(0, 10)) << "an obstacle beyond the player";
    a.rt.prefs().setInt("Diff", 1);
    a.placePlayer({0, 0, 33});  // from her object: sqrt(33^2 + 1.6^2) = 33.04, beyond 32.5
    a.frames(2);
    EXPECT_EQ(v.eye->viewDistance, 32.5f) << "read from the store every frame";
    EXPECT_FALSE(v.ai->isLookingPlayer);
}

TEST(VornaSight, TheRoarStaysOnWhileSheSeesAndGoesWhenTheChaseIsOver) {
    Arena a;
    Vorna v = a.vorna({0, 0, 0}, {{0, 0, 0}});
    v.ai->setEnabled(false);  // her chase flag is set by hand
    a.placePlayer({0, 0, 6});
    int offFrames = 0;
    for (int i = 0; i < 30; ++i) {
        a.frames(1);
        if (!v.roar->activeSelf()) ++offFrames;
    }
    EXPECT_LE(offFrames, 1) << "shown from the first sighting on, without going off and on each frame";
    v.ai->SeePlayer = true;
    a.placePlayer({0, 0, -6});  // out of sight, still chasing: the roar stays
    a.frames(3);
    EXPECT_TRUE(v.roar->activeSelf());
    v.ai->SeePlayer = false;
    a.frames(1);
    EXPECT_FALSE(v.roar->activeSelf());
}

}  // namespace
}  // namespace enemytest
