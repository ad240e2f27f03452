// Doors: a key spent on a locked door, the rattle without one, the lock-out while a door
// moves, the remembered tag, one-shot doors, doors missing their parts, and the navigation
// door the door component drives.
#include "ItemsKit.h"
#include "Scripts/EnterDoor.h"

#include <ash/nav/NavAgent.h>
#include <ash/nav/NavDoor.h>
#include <ash/nav/NavMesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ashgrove::OpenCloseDoors;
using ashgrove::TakeController;

namespace {

// Checks doors from two sides: the player's, by looking at a door and pressing E, and the
// navigation side, where an agent must go round, wait at or pass through a doorway. Both fixtures
// build their doors with the same helper, which returns the component so a test can set its flags
// and read them back. A press or a direct OpenDoor call changes the flags first, and the clip, tag
// and navigation door are then compared with them. Tests that use a door twice must run enough
// frames between uses for the clip to end, because a moving door ignores presses.
std::shared_ptr<ash::audio::AudioClip> sound(const char* name) {
    // 2000 samples at 11025 a second last about 0.18 s, shorter than the door clips, so a sound
    // never outlasts its movement.
    return ash::audio::AudioClip::fromSamples(name, 1, 11025, std::vector<std::int16_t>(2000, 100));
}

// A door leaf with its clips (open 1 s, close 0.8 s, rattle 0.5 s), sounds and navigation door.
OpenCloseDoors& door(ash::Scene& s, const std::string& tag, bool locked, bool parts = true) {
    auto& o = s.create("Door");
    o.setTag(tag);
    o.addComponent<ash::BoxShape>().size = {1.0f, 2.1f, 0.06f};
    OpenCloseDoors* d{};
    {
        // The clips, sounds, names and lock state are all assigned before this scope closes, so
        // the door is complete when the batch ends.
        ash::Scene::Batch batch(s);
        // Without parts the clip names below are still set, which gives a door that names clips
        // but has no player to look them up in.
        if (parts) {
            auto& anim = o.addComponent<ash::anim::AnimationPlayer>();
            // With automatic play off, a playing clip can only mean that the door started it.
            anim.playAutomatically = false;
            anim.addClip(std::make_shared<ash::anim::AnimationClip>("DoorOpen", 1.0f));
            anim.addClip(std::make_shared<ash::anim::AnimationClip>("DoorClose", 0.8f));
            anim.addClip(std::make_shared<ash::anim::AnimationClip>("DoorLocked", 0.5f));
            o.addComponent<ash::NavDoor>();
        }
        d = &o.addComponent<OpenCloseDoors>();
        if (parts) {
            d->Open = sound("open");
            d->Close = sound("close");
            d->Locked = sound("rattle");
        }
        d->OpenName = "DoorOpen";
        d->CloseName = "DoorClose";
        d->LockedName = "DoorLocked";
        d->isLocked = locked;
    }
    return *d;
}

struct Doors : ::testing::Test {
    itemstest::Items h;
    ash::anim::AnimationPlayer* anim(OpenCloseDoors& d) { return d.getComponent<ash::anim::AnimationPlayer>(); }
    ash::NavDoor* nav(OpenCloseDoors& d) { return d.getComponent<ash::NavDoor>(); }
};

TEST_F(Doors, ALockedDoorSpendsOneKeyOpensAfterItsClipAndRefusesUseWhileMoving) {
    OpenCloseDoors& d = door(h.scene(), "doorLocked", true);
    h.look(d.object());
    EXPECT_TRUE(nav(d)->isLocked) << "out of every path while locked";
    // Two keys rather than one: a fall to 1 shows that a single key was spent and not that the
    // count was cleared, and the key left over would reveal a second charge later on.
    TakeController::KeyCount = 2;
    h.pressE();
    EXPECT_EQ(TakeController::KeyCount, 1);
    EXPECT_TRUE(h.gc->OneKeyUsedText->activeSelf());
    EXPECT_FALSE(d.isLocked);
    EXPECT_FALSE(d.isClosed) << "the flag shows the target at once";
    EXPECT_FALSE(d.canInteract);
    EXPECT_EQ(d.object().tag(), "Untagged");
    EXPECT_TRUE(anim(d)->isPlaying("DoorOpen"));
    EXPECT_TRUE(d.getComponent<ash::audio::AudioSource>()->isPlaying());
    EXPECT_FALSE(nav(d)->isLocked);
    EXPECT_FALSE(nav(d)->isClosed);

    h.pressE();  // still moving: ignored
    EXPECT_FALSE(d.isClosed);
    EXPECT_EQ(TakeController::KeyCount, 1);

    // At 60 frames a second this is 1.03 s, two frames more than the opening clip needs.
    h.frames(62);  // past the 1 s clip
    EXPECT_TRUE(d.canInteract);
    EXPECT_EQ(d.object().tag(), "doorLocked") << "the remembered tag comes back";
    h.pressE();
    EXPECT_TRUE(d.isClosed);
    EXPECT_TRUE(anim(d)->isPlaying("DoorClose"));
    EXPECT_EQ(TakeController::KeyCount, 1) << "an unlocked door takes no more keys";
    // Closed but not locked are separate states for navigation: paths may still lead through the
    // door, and an agent waits there until it opens.
    EXPECT_TRUE(nav(d)->isClosed);
    EXPECT_FALSE(nav(d)->isLocked);
    h.frames(50);  // past the 0.8 s clip
    EXPECT_TRUE(d.canInteract);
}

TEST_F(Doors, ALockedDoorWithoutAKeyRattlesAndStaysLocked) {
    OpenCloseDoors& d = door(h.scene(), "doorLocked", true);
    h.look(d.object());
    // No key is handed out here, so the test relies on the static KeyCount being zero; a key left
    // by an earlier test would open the door instead.
    h.pressE();
    EXPECT_TRUE(anim(d)->isPlaying("DoorLocked"));
    EXPECT_TRUE(d.isLocked);
    EXPECT_TRUE(d.isClosed);
    EXPECT_FALSE(d.canInteract);
    EXPECT_FALSE(h.gc->OneKeyUsedText->activeSelf());
    h.frames(32);  // past the 0.5 s rattle
    EXPECT_TRUE(d.canInteract);
    EXPECT_EQ(d.object().tag(), "doorLocked");
}

TEST_F(Doors, NoKeyIsSpentOnALockedDoorThatIsAlreadyOpen) {
    OpenCloseDoors& d = door(h.scene(), "doorLocked", true);
    // The lock asks for a key only when a closed door is to be opened. Closing skips that check
    // and leaves isLocked set, so the door ends up shut and locked.
    d.isClosed = false;  // set up open in the scene
    h.look(d.object());
    TakeController::KeyCount = 1;
    h.pressE();
    EXPECT_EQ(TakeController::KeyCount, 1);
    EXPECT_TRUE(d.isClosed) << "it swings shut";
    EXPECT_TRUE(d.isLocked);
    EXPECT_FALSE(h.gc->OneKeyUsedText->activeSelf());
}

TEST_F(Doors, AnEnemyOpeningKeepsTheTagAndTheLock) {
    OpenCloseDoors& d = door(h.scene(), "doorRclosed", false);
    h.frames(2);
    // Called directly, as no press is involved. The tag is not swapped for "Untagged" here, unlike
    // when the player uses a door.
    d.OpenDoor();
    EXPECT_FALSE(d.isClosed);
    EXPECT_EQ(d.object().tag(), "doorRclosed");
    // isClosed changes within the call, but the navigation door is read only after another frame.
    h.frames(1);
    EXPECT_FALSE(nav(d)->isClosed);
}

TEST_F(Doors, AOneShotDoorOpensOnceAndNeverReactsAgain) {
    auto& o = h.scene().create("Hatch");
    o.setTag("doorRclosed");
    o.addComponent<ash::BoxShape>().size = ash::Vec3(1, 1, 0.1f);
    auto& anim = o.addComponent<ash::anim::AnimationPlayer>();
    anim.playAutomatically = false;
    anim.addClip(std::make_shared<ash::anim::AnimationClip>("HatchOpen", 0.3f));
    o.addComponent<ash::audio::AudioSource>().setPlayOnEnable(false);
    auto& e = o.addComponent<ashgrove::EnterDoor>();
    e.OpenName = "HatchOpen";
    e.Open = sound("creak");
    h.look(o);
    h.pressE();
    EXPECT_TRUE(anim.isPlaying("HatchOpen"));
    EXPECT_FALSE(e.canInteract);
    EXPECT_EQ(o.tag(), "Untagged");
    // 30 frames are 0.5 s, well past the 0.3 s clip. The assertion that follows matters because
    // the last check reads the same flag: a clip still running from the first press would look
    // like a second use.
    h.frames(30);
    ASSERT_FALSE(anim.isPlaying());
    h.pressE();
    EXPECT_FALSE(anim.isPlaying()) << "used once, for good";
}

// Bad input: a door with no clips, no sound and no navigation door still opens and closes.
TEST_F(Doors, ADoorMissingItsPartsStillOpensAndClosesAndLogsEachOnce) {
    // The capture starts before the door exists, so messages logged while it starts are counted
    // too.
    ash::log::Capture log;
    OpenCloseDoors& d = door(h.scene(), "doorRclosed", false, false);
    h.look(d.object());
    // Two full rounds of opening and closing give each missing part a second chance to be
    // reported, so a count of 1 proves it is logged once and not per use.
    for (int i = 0; i < 2; ++i) {
        h.pressE();
        EXPECT_FALSE(d.isClosed);
        h.frames(2);
        EXPECT_TRUE(d.canInteract) << "no clip: no lock-out";
        h.pressE();
        EXPECT_TRUE(d.isClosed);
        h.frames(2);
    }
    EXPECT_EQ(log.count("OpenCloseDoors on 'Door': NavDoor is not on the door or its frame; the enemies' paths ignore it"), 1);
    // OpenName is set, but with no player there is nothing to search, so the missing player is
    // reported and the clip name is not.
    EXPECT_EQ(log.count("OpenCloseDoors on 'Door': OpenName names no clip of the door's AnimationPlayer; it moves "
                        "without a clip"),
              0);
    EXPECT_EQ(log.count("OpenCloseDoors on 'Door': animHolder is missing (no AnimationPlayer on the door); it moves "
                        "without a clip"),
              1);
    EXPECT_EQ(log.count("OpenCloseDoors on 'Door': Open is not set; the door moves silently"), 1);
    EXPECT_EQ(log.count("OpenCloseDoors on 'Door': Close is not set; the door moves silently"), 1);
}

// Two rooms (x < 0, x > 0) joined by a doorway at z = 0 and a gap at the far end (z 4..5). The
// door's leaf is a static solid collider: it must not wall the doorway up in the bake.
struct DoorNav : ::testing::Test {
    // A bare bench has no game controller, so no player can use the door and the test drives it
    // through its flags and OpenDoor.
    coretest::Bench b;
    DoorNav() { ash::nav::install(b.rt); }
    // Takes two opposite corners. The floor from (-10, -0.5, -5) to (10, 0, 5) gets its centre at
    // (0, -0.25, 0) and a size of 20 x 0.5 x 10, which puts its top at y = 0.
    void box(ash::Vec3 lo, ash::Vec3 hi) {
        auto& o = b.scene().create("Wall");
        o.setStatic(true);
        o.transform().setPosition((lo + hi) * 0.5f);
        o.addComponent<ash::BoxShape>().size = hi - lo;
    }
    OpenCloseDoors& rooms() {
        box({-10, -0.5f, -5}, {10, 0, 5});
        // This wall and the next two boxes leave an opening 0.9 wide and 2.1 high in a wall 0.2
        // thick.
        box({-0.1f, 0, -5}, {0.1f, 3, -0.45f});
        box({-0.1f, 0, 0.45f}, {0.1f, 3, 4});
        box({-0.1f, 2.1f, -0.45f}, {0.1f, 3, 0.45f});
        OpenCloseDoors& d = door(b.scene(), "doorLocked", true);
        d.object().transform().setPosition({0, 0, 0});
        // The leaf is 1 m wide along its own x axis; a quarter turn about y lays that width along
        // z, across the opening.
        d.object().transform().setRotation(ash::eulerDegrees({0, 90, 0}));
        // Half the leaf's height of 2.1, so that it stands on the floor instead of being sunk
        // halfway into it.
        d.getComponent<ash::BoxShape>()->center = {0, 1.05f, 0};
        auto* nd = d.getComponent<ash::NavDoor>();
        nd->size = {1.0f, 2.2f, 0.6f};
        return d;
    }
    ash::NavAgent& agent(ash::Vec3 at) {
        auto& o = b.scene().create("Agent");
        o.transform().setPosition(at);
        auto& a = o.addComponent<ash::NavAgent>();
        a.speed = 3.5f;
        a.acceleration = 20;
        return a;
    }
    // Height is ignored. The detour also crosses x = 0, but at z between 4 and 5, so it does not
    // count as the doorway.
    static bool inDoorway(ash::Vec3 q) { return std::abs(q.x) < 0.2f && std::abs(q.z) < 0.5f; }
};

TEST_F(DoorNav, AnAgentGoesRoundALockedDoorAndWalksThroughOneThatOpens) {
    OpenCloseDoors& d = rooms();
    b.frames(2);  // the door starts (marked static) before the mesh is baked
    ASSERT_TRUE(d.object().isStatic());
    ash::NavAgent& a = agent({-5, 0, 0});
    a.setDestination({5, 0, 0});
    int crossed = 0;
    // The detour is about 13 m, some 4 s at 3.5 m/s, so 10 s is ample. Checking each frame catches
    // a crossing: at full speed the agent moves about 0.06 m a frame through a zone 0.4 m deep.
    for (int i = 0; i < 600; ++i) {
        b.rt.frame(itemstest::kDt);
        crossed += inDoorway(a.transform().position());
    }
    EXPECT_EQ(crossed, 0) << "locked: out of every path";
    EXPECT_LT(glm::length(a.transform().position() - ash::Vec3(5, 0, 0)), 0.3f);

    // Unlocked but closed: the way through is planned, and the agent waits at the door.
    d.isLocked = false;
    a.setDestination({-5, 0, 0});
    // In 4 s the agent could easily cover the 5 m to the door, so a position still beyond x = 0.3
    // means that it was held there.
    b.frames(240);
    EXPECT_TRUE(a.isWaitingAtDoor());
    EXPECT_GT(a.transform().position().x, 0.3f);
    d.OpenDoor();
    // Cleared so that only crossings made after the door opens are counted.
    crossed = 0;
    for (int i = 0; i < 240; ++i) {
        b.rt.frame(itemstest::kDt);
        crossed += inDoorway(a.transform().position());
    }
    EXPECT_GT(crossed, 0) << "through the doorway: the static leaf did not wall it up";
    EXPECT_LT(glm::length(a.transform().position() - ash::Vec3(-5, 0, 0)), 0.3f);
}

}  // namespace
