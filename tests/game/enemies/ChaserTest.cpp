// The chaser: patrol waits, the chase's minimum and re-checks, the attack and its blow, doors on
// its way, the beam's knock-out, the limp body and the respawn, game over.
#include "EnemyKit.h"

#include "Scripts/EventManager.h"

namespace enemytest {
namespace {

// The eye is switched off and the brain's raw answer set by hand.
struct ChaserArena : Arena {
    Chaser m;
    explicit ChaserArena(std::vector<Vec3> navs = {{6, 0, 0}, {-6, 0, 0}}, std::map<std::string, int> ints = {})
        : Arena(ints) {
        m = chaser({0, 0, 0}, navs, {{8, 0, 8}});
        m.eye->setEnabled(false);
        placePlayer({0, 0, -15});
    }
};

TEST(Chaser, PatrolsBetweenPointsWaitingFourToSevenSeconds) {
    ChaserArena a;
    std::vector<float> waits;
    for (int n = 0; n < 3; ++n) {
        ASSERT_GE(a.until([&] { return a.m.ai->isCallPending("NewNav"); }, 20), 0) << "arrives";
        const float waited = a.until([&] { return !a.m.ai->isCallPending("NewNav"); }, 10);
        waits.push_back(waited);
        a.frames(2);
    }
    for (float w : waits) {
        EXPECT_GE(w, 4 - 0.02f);
        EXPECT_LE(w, 7 + 0.02f);
    }
    EXPECT_GT(glm::length(a.m.root->transform().position()), 3) << "it went to a patrol point";
}

TEST(Chaser, AChaseLastsEightSecondsThenIsAskedAgainEvery725) {
    ChaserArena a;
    a.m.ai->isLookingPlayer = true;
    a.frames(2);  // the sighting, then the chase's first frame
    ASSERT_TRUE(a.m.ai->SeePlayer);
    EXPECT_TRUE(a.m.see->activeSelf());
    a.m.ai->isLookingPlayer = false;  // lost at once
    const float lasted = a.until([&] { return !a.m.ai->SeePlayer; }, 12);
    EXPECT_NEAR(lasted, 8, 0.05f);
    // It stops where it stands: its destination is its own "TempAI" marker.
    a.frames(1);
    EXPECT_FALSE(a.m.see->activeSelf());
    EXPECT_EQ(a.m.ai->Target.get(), a.m.ai->tempMarker());
    EXPECT_LT(glm::distance(a.m.ai->tempMarker()->position(), a.m.root->transform().position()), 0.3f);

    // Seen at the re-check: another 7.25 s, whatever happens after.
    a.m.ai->isLookingPlayer = true;
    a.frames(1);
    a.run(7.9f);
    ASSERT_TRUE(a.m.ai->SeePlayer);
    a.run(0.2f);  // the 8 s check passes while seen
    a.m.ai->isLookingPlayer = false;
    const float more = a.until([&] { return !a.m.ai->SeePlayer; }, 10);
    EXPECT_NEAR(more, 7.25f, 0.1f);
}

TEST(Chaser, ReachesThePlayerAttacksAndEachBlowCostsTheDifficultysRange) {
    ChaserArena a;
    // The hand's reach: a trigger volume in front of the chaser that feeds its Hit.
    auto& hand = a.scene().create("Hand", a.m.root);
    hand.transform().setLocalPosition({0, 1.2f, 0.8f});
    auto& reach = hand.addComponent<ash::SphereShape>();
    reach.radius = 0.6f;
    reach.isTrigger = true;
    hand.addComponent<ashgrove::HandTrigger>().Hit = a.m.hit;
    a.placePlayer({0, 0, 5}, 180);
    a.m.ai->isLookingPlayer = true;
    ASSERT_GE(a.until([&] { return a.m.ai->isAttacking(); }, 6), 0) << "walks up to the player";
    EXPECT_EQ(a.m.anim->current(), "Attack");
    std::vector<float> blows;
    a.gc->Health = 1e6f;  // no death in between
    float last = a.gc->Health;
    for (int i = 0; i < 240; ++i) {
        a.frames(1);
        if (a.gc->Health < last) blows.push_back(last - a.gc->Health);
        last = a.gc->Health;
    }
    ASSERT_GE(blows.size(), 3u);
    for (float b : blows) {
        EXPECT_GE(b, 23 - 0.01f);
        EXPECT_LE(b, 42 + 0.01f);
    }

    // In a hiding hole the player is chased and faced but never attacked.
    a.fps->PlayerInHole = true;
    a.frames(2);
    EXPECT_FALSE(a.m.ai->isAttacking());
    EXPECT_TRUE(a.m.ai->SeePlayer);
}

struct DoorCase {
    const char* name;
    const char* tag;
    bool locked;
    bool opens;
};
class ChaserDoor : public ::testing::TestWithParam<DoorCase> {};

TEST_P(ChaserDoor, OpensAClosedUnlockedDoorOnItsWayAfterTwoSeconds) {
    const DoorCase& c = GetParam();
    ChaserArena a({{0, 0, 9}});
    StandInDoor& d = a.door({0, 1.1f, 3}, c.tag, c.locked);
    const float met = a.until([&] { return a.m.ai->isOpeningDoor() || a.m.root->transform().position().z > 3; }, 6);
    ASSERT_GE(met, 0);
    if (!c.opens) {
        EXPECT_FALSE(a.m.ai->isOpeningDoor()) << "a locked door never holds it";
        a.run(4);
        EXPECT_EQ(d.opened, 0);
        return;
    }
    const float waited = a.until([&] { return d.opened > 0; }, 5);
    EXPECT_NEAR(waited, 2, 0.1f);
    a.frames(2);
    EXPECT_FALSE(a.m.ai->isOpeningDoor());
    EXPECT_GE(a.until([&] { return a.m.root->transform().position().z > 7; }, 8), 0) << "walks on through";
}

INSTANTIATE_TEST_SUITE_P(Doors, ChaserDoor,
                         ::testing::Values(DoorCase{"Closed", "doorRclosed", false, true},
                                           DoorCase{"TaggedLockedButUnlocked", "doorLocked", false, true},
                                           DoorCase{"Locked", "doorRclosed", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Chaser, TheBeamKnocksItOutIntoALimpBodyAndItComesBackAtASpawnPoint) {
    ChaserArena a({{0, 0, 0}}, {{"Diff", 4}});  // "Extreme": back 15 s after the limp body
    auto& beam = a.beam({0, 1, 0});
    auto zap = [&](float s) {
        beam.setActive(true);
        a.run(s);
        beam.setActive(false);
        a.frames(1);
    };
    zap(0.7f);
    EXPECT_FALSE(a.m.ai->isKilled());
    EXPECT_GT(a.m.ai->Shock(), 0.6f) << "exposures add up";
    zap(0.7f);
    ASSERT_TRUE(a.m.ai->isKilled());
    EXPECT_EQ(a.m.ai->Shock(), 0);
    EXPECT_EQ(a.m.anim->current(), "Shock");
    EXPECT_FALSE(a.m.root->getComponent<ash::CapsuleShape>()->enabled()) << "its collider is off";
    zap(1.0f);  // while knocked out nothing counts
    EXPECT_EQ(a.m.ai->Shock(), 0);

    ASSERT_GE(a.until([&] { return a.m.ai->ragdollCopy() != nullptr; }, 3), 0);
    ash::SceneObject* body = a.m.ai->ragdollCopy();
    EXPECT_TRUE(body->activeInHierarchy()) << "the limp body lies where it fell";
    EXPECT_LT(glm::distance(body->transform().position(), a.m.root->transform().position()), 0.5f);
    EXPECT_FALSE(a.m.anim->object().activeSelf());
    EXPECT_TRUE(a.m.texts[3]->activeSelf()) << "the message of its difficulty";
    a.run(3.1f);
    EXPECT_FALSE(a.m.texts[3]->activeSelf());
    const float back = a.until([&] { return !a.m.ai->isKilled(); }, 20);
    EXPECT_NEAR(back + 3.1f, 15, 0.1f);
    a.frames(1);
    EXPECT_LT(glm::distance(a.m.root->transform().position(), Vec3(8, 0, 8)), 0.3f);
    EXPECT_TRUE(a.m.anim->object().activeSelf());
    EXPECT_EQ(a.m.ai->ragdollCopy(), nullptr);
}

TEST(Chaser, StopsForGoodAtGameOver) {
    ChaserArena a;
    a.frames(2);
    ashgrove::EventManager::TriggerInteractGameOver();
    a.m.ai->isLookingPlayer = true;
    a.run(1);
    EXPECT_TRUE(a.m.ai->gameIsOver());
    EXPECT_FALSE(a.m.ai->SeePlayer);
    EXPECT_TRUE(a.m.agent->isStopped());
    EXPECT_LT(glm::length(a.m.agent->velocity()), 0.01f);
}

TEST(Chaser, MissingPiecesAreReportedOnceAndOnlyTheirWorkIsSkipped) {
    ChaserArena a({{0, 0, 0}});
    a.m.ai->yellowRay = nullptr;
    a.m.ai->Text.clear();
    a.m.ai->Ragdoll = nullptr;
    a.log.clear();
    auto& beam = a.beam({0, 1, 0});
    beam.setActive(true);
    a.run(2);
    beam.setActive(false);
    a.run(3);
    EXPECT_TRUE(a.m.ai->isKilled()) << "knocked out all the same";
    EXPECT_EQ(a.log.count("EnemyAI on 'Mom': yellowRay is not set; the chaser opens no doors"), 1);
    EXPECT_EQ(a.log.count("EnemyAI on 'Mom': Ragdoll is not set; no limp body is left"), 1);
    EXPECT_EQ(a.log.count("EnemyAI on 'Mom': Text has no message for this difficulty; none is shown"), 1);
}

}  // namespace
}  // namespace enemytest
