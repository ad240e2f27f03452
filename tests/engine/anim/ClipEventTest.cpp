#include "AnimKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace animtest {
namespace {

using ash::log::Capture;
using ash::log::Level;

struct EventCase {
    const char* what;
    WrapMode wrap;
    float length;
    std::vector<float> events;  // each calls Beat
    float speed;
    float dt;
    int frames;
    int beats;
};

// Each event fires once per pass over its time: forwards and backwards, across the loop
// boundary (where the end and the start are one point), and when one long frame steps over
// several events or several whole loops.
TEST(AnimEvents, FireOncePerPass) {
    const EventCase cases[] = {
        {"loop, middle", WrapMode::Loop, 1, {0.5f}, 1, kDt, 48, 3},
        {"loop, at the start", WrapMode::Loop, 1, {0}, 1, kDt, 47, 3},
        {"loop, at the end", WrapMode::Loop, 1, {1}, 1, kDt, 47, 3},
        {"loop, start and end both", WrapMode::Loop, 1, {0, 1}, 1, kDt, 47, 6},
        {"loop, landing on the boundary", WrapMode::Loop, 1, {0}, 1, kDt, 48, 4},
        {"loop, backwards", WrapMode::Loop, 1, {0.5f}, -1, kDt, 48, 3},
        {"loop, backwards over the boundary", WrapMode::Loop, 1, {0}, -1, kDt, 47, 3},
        {"loop, long frame over several loops", WrapMode::Loop, 0.1f, {0.05f}, 1, 0.25f, 2, 5},
        {"loop, long frame from the start", WrapMode::Loop, 0.1f, {0}, 1, 0.25f, 1, 3},
        {"loop, long frame backwards", WrapMode::Loop, 0.1f, {0.06f}, -1, 0.25f, 1, 3},
        {"once, long frame over three", WrapMode::Once, 0.2f, {0.05f, 0.1f, 0.15f}, 1, 0.25f, 1, 3},
        {"once, at the end", WrapMode::Once, 1, {1}, 1, kDt, 40, 1},
        {"once, at the start", WrapMode::Once, 1, {0}, 1, kDt, 40, 1},
        {"once, backwards, both ends", WrapMode::Once, 1, {0, 1}, -1, kDt, 40, 2},
        {"clamp, held at the end", WrapMode::Clamp, 1, {1}, 1, kDt, 40, 1},
        {"speed zero", WrapMode::Loop, 1, {0, 0.5f}, 0, kDt, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto& r = w.obj->addComponent<Receiver>();
        auto clip = ramp("C", c.length, c.wrap);
        for (float t : c.events) clip->addEvent(t, "Beat");
        w.player->addClip(clip);
        w.player->setSpeed("C", c.speed);
        w.player->play("C");
        w.frames(c.frames, c.dt);
        EXPECT_EQ(r.beats, c.beats);
    }
}

TEST(AnimEvents, EveryEnabledBehaviourWithTheMethodIsCalled) {
    World w;
    auto& a = w.obj->addComponent<Receiver>();
    auto& b = w.obj->addComponent<Receiver>();
    auto& off = w.obj->addComponent<Receiver>();
    off.setEnabled(false);
    auto clip = ramp("Attack", 1, WrapMode::Once);
    clip->addEvent(0.5f, "Beat");
    clip->addEvent(0.75f, "Shake");
    w.player->addClip(clip);
    w.player->play("Attack");
    w.frames(20);
    EXPECT_EQ(a.beats, 1);
    EXPECT_EQ(b.beats, 1);
    EXPECT_EQ(a.shakes, 1);
    EXPECT_EQ(off.beats, 0);
}

TEST(AnimEvents, EventWithoutReceiverLogsOnce) {
    World w;
    auto clip = ramp("C", 0.25f, WrapMode::Loop);
    clip->addEvent(0.1f, "Beat");
    w.player->addClip(clip);
    Capture cap;
    w.player->play("C");
    w.frames(20);
    EXPECT_EQ(cap.count(Level::Error), 1);
}

TEST(AnimEvents, FadingOutClipFiresNoMoreEvents) {
    World w;
    auto& r = w.obj->addComponent<Receiver>();
    auto attack = ramp("Attack", 1, WrapMode::Loop);
    attack->addEvent(0.5f, "Beat");
    w.player->addClip(attack);
    w.player->addClip(still("Walk", Vec3(0)));
    w.player->play("Attack");
    w.frames(4);
    w.player->crossFade("Walk", 1.0f);  // Attack passes 0.5 s while fading out
    w.frames(12);
    EXPECT_EQ(r.beats, 0);
    EXPECT_TRUE(w.player->isPlaying("Attack"));
}

TEST(AnimEvents, HandlerMayPlayAnotherClipOrSwitchTheObjectOff) {
    {
        World w;
        auto& r = w.obj->addComponent<Receiver>();
        r.playOnBeat = "Next";
        auto clip = ramp("C", 1, WrapMode::Loop);
        clip->addEvent(0.25f, "Beat");
        clip->addEvent(0.5f, "Shake");
        w.player->addClip(clip);
        w.player->addClip(ramp("Next", 1, WrapMode::Loop));
        w.player->play("C");
        w.frames(12);  // one long-ish run: Beat switches clips, so Shake never comes
        EXPECT_EQ(r.beats, 1);
        EXPECT_EQ(r.shakes, 0);
        EXPECT_TRUE(w.player->isPlaying("Next"));
        EXPECT_FALSE(w.player->isPlaying("C"));
    }
    {
        World w;
        auto& r = w.obj->addComponent<Receiver>();
        r.deactivateOnBeat = true;
        auto clip = ramp("C", 0.2f, WrapMode::Loop);
        clip->addEvent(0.05f, "Beat");
        clip->addEvent(0.1f, "Shake");
        w.player->addClip(clip);
        w.player->play("C");
        w.frames(1, 0.25f);  // both events are due in this frame; the first switches the object off
        EXPECT_EQ(r.beats, 1);
        EXPECT_EQ(r.shakes, 0);
        EXPECT_FALSE(w.player->isPlaying());
        w.frames(3);
    }
}

TEST(AnimEvents, PlayerSwitchedOffAndOnByItsOwnEventWaitsForTheNextStep) {
    // A reset handler: the object goes off and on again, so the player restarts its default clip.
    World w;
    auto& r = w.obj->addComponent<Receiver>();
    r.restartsOnBeat = 100;
    auto clip = ramp("C", 1, WrapMode::Loop);
    clip->addEvent(0, "Beat");
    w.player->addClip(clip);
    w.player->defaultClip = "C";
    w.player->play("C");
    w.frames(1);
    EXPECT_EQ(r.beats, 1);  // not stepped again in the same frame
    EXPECT_TRUE(w.player->isPlaying("C"));
    EXPECT_EQ(w.player->time("C"), 0);
    w.frames(1);
    EXPECT_EQ(r.beats, 2);
}

// ---- the clip's length as the lock-out of a delayed call ------------------------------------

// Opens on request in its frame step, as a door does on the interaction event, and becomes
// usable again after the clip's length.
class Door : public ash::Behaviour {
    ASH_COMPONENT(Door, ash::Behaviour)
public:
    bool pressed = false;
    bool canInteract = true;
    int resets = 0;
    std::uint64_t usedFrame = 0, resetFrame = 0;
    bool playingAtReset = true;
    float yawAtReset = 0;
    void ResetInteract() {
        canInteract = true;
        ++resets;
        resetFrame = time().frameCount();
        playingAtReset = getComponent<AnimationPlayer>()->isPlaying("DoorOpen");
        yawAtReset = object().transform().find("Hinge")->localEulerDegrees().y;
    }

protected:
    void onFrame() override {
        if (!pressed || !canInteract) return;
        pressed = false;
        canInteract = false;
        usedFrame = time().frameCount();
        auto* anim = getComponent<AnimationPlayer>();
        anim->play("DoorOpen");
        callLater("ResetInteract", anim->clipLength("DoorOpen"));
    }
};
void Door::describe(ash::TypeBuilder<Door>& t) { t.method("ResetInteract", &Door::ResetInteract); }

TEST(AnimDoor, ClipLengthSetsTheLockOutAndTheMovementHasEndedWhenItRuns) {
    World w;
    ash::Registry::global().add<Door>("AnimTestDoor");
    w.rt.scene().create("Hinge", w.obj);
    std::string error;
    auto clip = w.rt.assets().load<AnimationClip>("samples/anim/door-open.json", &error);
    ASSERT_TRUE(clip) << error;
    w.player->addClip(clip);
    auto& door = w.obj->addComponent<Door>();
    w.frames(2, 1.0f / 64);
    door.pressed = true;
    w.frames(70, 1.0f / 64);
    EXPECT_EQ(door.resets, 1);
    EXPECT_EQ(door.resetFrame - door.usedFrame, 64u);  // 1 s at 64 frames a second
    EXPECT_FALSE(door.playingAtReset);
    EXPECT_NEAR(door.yawAtReset, 90, 1e-3f);
}

}  // namespace
}  // namespace animtest
