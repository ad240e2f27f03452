/*
 * Checks how an animation player starts, blends, times and stops clips, and how it writes their
 * curves to transforms and component fields. Most tests add clips to a world's player, start one,
 * run a number of frames and read back time, weight or position. Each frame is 1/16 s, so 4 frames
 * are 0.25 s and such times are exact in a float. The ramp clips move x in step with clip time and
 * the still clips hold one position, which lets the pose confirm what the player reports. Problems
 * are counted by capturing the log while the frames run.
 */
#include "AnimKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace animtest {
namespace {

using ash::log::Capture;
using ash::log::Level;

// ---- play versus cross-fade -----------------------------------------------------------------

struct FadeWorld : World {
    // A rests at x = 0 and B at x = 8, so while the two blend, x is 8 times the weight of B.
    FadeWorld() {
        player->addClip(still("A", Vec3(0)));
        player->addClip(still("B", Vec3(8, 0, 0)));
    }
};

TEST(AnimPlay, PlayStartsAtOnceAndStopsTheOthers) {
    FadeWorld w;
    ASSERT_TRUE(w.player->play("A"));
    w.frames(3);
    ASSERT_TRUE(w.player->play("B"));
    // No fade: B is at full weight and A is stopped before any frame runs.
    EXPECT_FALSE(w.player->isPlaying("A"));
    EXPECT_TRUE(w.player->isPlaying("B"));
    EXPECT_FLOAT_EQ(w.player->weight("B"), 1);
    EXPECT_EQ(w.player->current(), "B");
    w.frames(1);
    EXPECT_FLOAT_EQ(w.pos().x, 8);
}

// play() resets the time of a clip that is already running, unlike crossFade(), which lets it go
// on.
TEST(AnimPlay, PlayAgainRestartsFromTheStart) {
    World w;
    w.player->addClip(ramp("R", 1, WrapMode::Once));
    w.player->play("R");
    w.frames(8);
    EXPECT_FLOAT_EQ(w.player->time("R"), 0.5f);
    w.player->play("R");
    EXPECT_FLOAT_EQ(w.player->time("R"), 0);
}

// Cross-fading from A to B over 0.5 s in steps of 1/16 s moves the weights by 1/8 a frame;
// calling it once or every frame (as the game's head motion does) gives the same blend.
TEST(AnimPlay, CrossFadeMovesWeightsLinearlyOverTheFade) {
    // Repeating the call each frame must not start the fade over. In both modes frame 3 has B at
    // 3/8 and x at 3.
    for (bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "cross-fade every frame" : "cross-fade once");
        FadeWorld w;
        w.player->play("A");
        w.frames(2);
        w.player->crossFade("B", 0.5f);
        for (int k = 1; k <= 8; ++k) {
            if (everyFrame) w.player->crossFade("B", 0.5f);
            w.frames(1);
            float wb = k / 8.0f;
            EXPECT_NEAR(w.player->weight("B"), wb, 1e-5f) << "frame " << k;
            EXPECT_NEAR(w.pos().x, 8 * wb, 1e-4f) << "frame " << k;
            // A is checked only while the fade runs; on frame 8 B reaches full weight and A is
            // stopped.
            if (k < 8) {
                EXPECT_NEAR(w.player->weight("A"), 1 - wb, 1e-5f) << "frame " << k;
                EXPECT_TRUE(w.player->isPlaying("A"));
            }
        }
        EXPECT_FALSE(w.player->isPlaying("A"));  // faded out, so stopped
        EXPECT_EQ(w.player->current(), "B");
    }
}

// With no other clip to fade from, the weight starts at 1 at once rather than growing from 0.
TEST(AnimPlay, CrossFadeWithNothingPlayingStartsAtFullWeight) {
    FadeWorld w;
    w.player->crossFade("B");
    EXPECT_FLOAT_EQ(w.player->weight("B"), 1);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.pos().x, 8);
}

TEST(AnimPlay, DefaultFadeIsDocumentedLength) {
    FadeWorld w;
    w.player->play("A");
    w.frames(1);
    w.player->crossFade("B");
    w.frames(2);  // 0.125 s of the default 0.25 s
    EXPECT_NEAR(w.player->weight("B"), 0.125f / AnimationPlayer::kDefaultFade, 1e-5f);
    w.frames(2);
    EXPECT_FALSE(w.player->isPlaying("A"));
}

TEST(AnimPlay, TurningBackMidFadeContinuesFromTheWeightsReached) {
    FadeWorld w;
    w.player->play("A");
    w.frames(1);
    w.player->crossFade("B", 0.5f);
    w.frames(4);
    w.player->crossFade("A", 0.5f);
    EXPECT_NEAR(w.player->weight("A"), 0.5f, 1e-5f);  // no jump
    w.frames(1);
    EXPECT_NEAR(w.player->weight("A"), 0.625f, 1e-5f);
    EXPECT_NEAR(w.pos().x, 8 * 0.375f, 1e-4f);
    w.frames(3);
    EXPECT_FALSE(w.player->isPlaying("B"));
    EXPECT_FLOAT_EQ(w.pos().x, 0);
}

TEST(AnimPlay, ZeroFadeSwitchesAtOnceButKeepsAPlayingClipsTime) {
    World w;
    w.player->addClip(ramp("R", 2, WrapMode::Loop));
    w.player->addClip(still("S", Vec3(0)));
    w.player->play("R");
    w.frames(4);
    w.player->crossFade("S", 0);
    EXPECT_FALSE(w.player->isPlaying("R"));
    w.player->play("R");
    w.frames(4);
    // The clip is 4 frames in, at 0.25 s. A restart would put it back to 0.
    w.player->crossFade("R", 0);  // already playing: keeps going
    EXPECT_FLOAT_EQ(w.player->time("R"), 0.25f);
}

// ---- speed ------------------------------------------------------------------------------------

// The idle clip's speed follows a timer that runs down through zero into negative values, set
// anew every frame; the clip's time must follow the sum of speed x frame time, wrapping both ways.
TEST(AnimSpeed, SpeedChangedEveryFrameIsFollowedBothWays) {
    World w;
    w.player->addClip(ramp("Idle", 2, WrapMode::Loop));
    // Set before the clip first plays, then overwritten by the loop below before any frame runs.
    w.player->setSpeed("Idle", 1.25f);
    w.player->crossFade("Idle");
    double expected = 0;
    float timer = 1.5f;
    for (int k = 0; k < 120; ++k) {
        // kDt is taken off before the speed is worked out, so the first frame runs at 1.4375 / 0.5
        // = 2.875 and the last at -6 / 0.5 = -12.
        timer -= kDt;
        float speed = timer / 0.5f;  // +3 down to about -12
        w.player->setSpeed("Idle", speed);
        w.player->crossFade("Idle");
        w.frames(1);
        // The expected time is kept in double so that rounding does not build up over 120 frames.
        // fmod keeps the sign of its first argument, so a negative result is moved up by one clip
        // length: from 0.1 at speed -12 a frame gives 0.1 - 0.75 = -0.65, which becomes 1.35.
        expected = std::fmod(expected + double(speed) * kDt, 2.0);
        if (expected < 0) expected += 2.0;
        ASSERT_NEAR(w.player->time("Idle"), expected, 1e-4) << "frame " << k << " speed " << speed;
        ASSERT_NEAR(w.pos().x, expected, 1e-3) << "frame " << k;
    }
    EXPECT_LT(w.player->speed("Idle"), 0);
    EXPECT_TRUE(w.player->isPlaying("Idle"));
}

// One run of a 1 s clip that plays once. With a negative speed it starts at its end and finishes
// at 0.
struct OnceCase {
    float speed;
    float startTime;   // right after play
    int framesToEnd;   // frames until it stops
    float endX;        // pose it leaves behind
};

TEST(AnimSpeed, OnceClipRunsForwardOrBackwardToItsEnd) {
    // The frame count is the length divided by speed / 16, sign aside: speed -2 covers 0.125 s a
    // frame and needs 8 frames, speed 0.5 needs 32.
    const OnceCase cases[] = {
        {1, 0, 16, 1},
        {-1, 1, 16, 0},
        {-2, 1, 8, 0},
        {0.5f, 0, 32, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        World w;
        w.player->addClip(ramp("R", 1, WrapMode::Once));
        w.player->setSpeed("R", c.speed);  // set before playing; kept by the clip
        w.player->play("R");
        EXPECT_FLOAT_EQ(w.player->time("R"), c.startTime);
        // Stopping one frame short and then adding the last one pins the exact frame on which the
        // clip ends.
        w.frames(c.framesToEnd - 1);
        EXPECT_TRUE(w.player->isPlaying("R"));
        w.frames(1);
        EXPECT_FALSE(w.player->isPlaying("R"));
        EXPECT_FLOAT_EQ(w.pos().x, c.endX);  // the last pose stays
        EXPECT_FLOAT_EQ(w.player->speed("R"), c.speed);
    }
}

// 20 frames are 1.25 s, well past the 0.5 s length. The time must be held at the end and not run
// on unseen: backwards from 0.5, 4 frames give 0.25, while from 1.25 the pose would still sit at
// the end.
TEST(AnimSpeed, ClampHoldsTheEndPoseAndKeepsPlaying) {
    World w;
    w.player->addClip(ramp("R", 0.5f, WrapMode::Clamp));
    w.player->play("R");
    w.frames(20);
    EXPECT_TRUE(w.player->isPlaying("R"));
    EXPECT_FLOAT_EQ(w.pos().x, 0.5f);
    w.player->setSpeed("R", -1);
    w.frames(4);
    EXPECT_FLOAT_EQ(w.pos().x, 0.25f);
}

TEST(AnimSpeed, TimeScaleZeroFreezesPlayers) {
    World w;
    w.player->addClip(ramp("R", 4, WrapMode::Loop));
    w.player->play("R");
    w.frames(4);
    w.rt.time().setScale(0);
    w.frames(10);
    EXPECT_FLOAT_EQ(w.player->time("R"), 0.25f);
    // At scale 2 one frame adds 0.125 s to the 0.25 s kept through the freeze, giving 0.375.
    w.rt.time().setScale(2);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.player->time("R"), 0.375f);
}

// ---- curves -----------------------------------------------------------------------------------

TEST(AnimCurves, RotationAndScaleOfANamedDescendant) {
    World w;
    auto& arm = w.rt.scene().create("Arm", w.obj);
    auto& hand = w.rt.scene().create("Hand", &arm);
    auto clip = std::make_shared<AnimationClip>("Wave", 1, WrapMode::Once);
    auto& rot = clip->rotation("Arm/Hand");
    rot.addEulerKey(0, Vec3(0));
    rot.addEulerKey(1, Vec3(0, 90, 0));
    auto& sc = clip->scale("Arm");
    sc.addKey(0, Vec3(1));
    sc.addKey(1, Vec3(3));
    w.player->addClip(clip);
    w.player->play("Wave");
    w.frames(8);
    ash::Quat expect = ash::eulerDegrees(Vec3(0, 45, 0));
    EXPECT_GT(std::fabs(glm::dot(hand.transform().localRotation(), expect)), 0.99999f);
    EXPECT_NEAR(arm.transform().localScale().y, 2, 1e-5f);
    EXPECT_EQ(w.obj->transform().localPosition(), Vec3(0));  // the root is not animated
}

// Curves find a component by its kind name, AnimTestBody, not by the C++ type Body. Two frames are
// half of the 0.25 s clip, so height is midway between 1.8 and 1.0, and the camera's own body
// midway between 5 and 1. Ten more frames run past the end, where Clamp keeps the last values.
TEST(AnimCurves, FloatAndVectorFieldsOfComponents) {
    World w;
    auto& body = w.obj->addComponent<Body>();
    auto& cam = w.rt.scene().create("Camera", w.obj);
    auto& camBody = cam.addComponent<Body>();
    auto clip = std::make_shared<AnimationClip>("Crouch", 0.25f, WrapMode::Clamp);
    auto& h = clip->field("", "AnimTestBody", "height");
    h.addKey(0, 1.8f);
    h.addKey(0.25f, 1.0f);
    // The last argument is the number of values in a key; center is a vector and needs 3.
    auto& c = clip->field("", "AnimTestBody", "center", 3);
    c.addKey(0, Vec3(0, 0.9f, 0));
    c.addKey(0.25f, Vec3(0, 0.5f, 0));
    auto& ch = clip->field("Camera", "AnimTestBody", "height");
    ch.addKey(0, 5.0f);
    ch.addKey(0.25f, 1.0f);
    w.player->addClip(clip);
    w.player->play("Crouch");
    w.frames(2);
    EXPECT_NEAR(body.height, 1.4f, 1e-5f);
    EXPECT_NEAR(body.center.y, 0.7f, 1e-5f);
    EXPECT_NEAR(camBody.height, 3.0f, 1e-5f);
    w.frames(10);
    EXPECT_FLOAT_EQ(body.height, 1.0f);
    EXPECT_FLOAT_EQ(body.center.y, 0.5f);
}

// A single key makes each curve constant. One frame into the 0.25 s fade Low weighs 0.25, so
// height is 0.75 * 2 + 0.25 * 1 = 1.75.
TEST(AnimCurves, FieldCurvesBlendInACrossFade) {
    World w;
    auto& body = w.obj->addComponent<Body>();
    for (auto [name, v] : {std::pair{"Stand", 2.0f}, std::pair{"Low", 1.0f}}) {
        auto clip = std::make_shared<AnimationClip>(name, 1, WrapMode::Loop);
        auto& h = clip->field("", "AnimTestBody", "height");
        h.addKey(0, v);
        w.player->addClip(clip);
    }
    w.player->play("Stand");
    w.frames(1);
    w.player->crossFade("Low", 0.25f);
    w.frames(1);
    EXPECT_NEAR(body.height, 1.75f, 1e-5f);
}

// One way in which a field curve fails to bind, with the text expected in the log.
struct BadBinding {
    const char* what;
    const char* path;
    const char* kind;
    const char* field;
    int width;
    const char* logged;
};

// A curve that cannot be bound logs once, however often the clip plays, and the clip's good
// curves still animate.
TEST(AnimCurves, UnboundCurvesLogOnceAndTheRestStillPlays) {
    const BadBinding cases[] = {
        {"unknown kind", "", "NoSuchKind", "height", 1, "no component kind 'NoSuchKind'"},
        {"component missing", "", "AnimTestReceiver", "beats", 1, "has no AnimTestReceiver"},
        {"field missing", "", "AnimTestBody", "weight", 1, "AnimTestBody has no field 'weight'"},
        {"not a number", "", "AnimTestBody", "label", 1, "AnimTestBody.label is not a number field"},
        {"wrong width", "", "AnimTestBody", "center", 1, "takes 3 values a key, the curve has 1"},
        {"no such child", "Arm/Hand", "AnimTestBody", "height", 1, "no child 'Arm/Hand'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.obj->addComponent<Body>();
        // The ramp brings a working position curve, and the bad field curve is added to the same
        // clip. That shows whether one failure holds up the rest.
        auto clip = ramp("R", 1, WrapMode::Once);
        auto& bad = clip->field(c.path, c.kind, c.field, c.width);
        for (int k = 0; k < c.width; ++k) bad.addKey(0, 1.0f);
        w.player->addClip(clip);
        Capture cap;
        for (int i = 0; i < 3; ++i) {
            w.player->play("R");
            w.frames(4);
        }
        // The clip was started three times and ran 12 frames, yet the failure may be logged only
        // once.
        EXPECT_EQ(cap.count(Level::Error), 1);
        bool found = false;
        for (auto& e : cap.entries()) found = found || e.text.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << (cap.entries().empty() ? "" : cap.entries()[0].text);
        // Every play() restarts the ramp, so x reflects the last 4 frames only.
        EXPECT_FLOAT_EQ(w.pos().x, 0.25f);
    }
}

// Arm is destroyed after the clip has run for two frames, so the player has already been animating
// it. The curve on the player's own object has to carry on alone.
TEST(AnimCurves, DestroyedTargetIsSkipped) {
    World w;
    auto& arm = w.rt.scene().create("Arm", w.obj);
    auto clip = std::make_shared<AnimationClip>("Swing", 1, WrapMode::Loop);
    clip->position("Arm").addKey(0, Vec3(1));
    clip->position().addKey(0, Vec3(2));
    w.player->addClip(clip);
    w.player->play("Swing");
    w.frames(2);
    w.rt.scene().destroy(arm);
    w.frames(5);
    EXPECT_FLOAT_EQ(w.pos().x, 2);
    EXPECT_TRUE(w.player->isPlaying("Swing"));
}

// ---- missing clips and lifecycle ----------------------------------------------------------------

TEST(AnimMissing, UnknownClipNameDoesNothing) {
    World w;
    w.player->addClip(ramp("R", 1, WrapMode::Loop));
    // Looking up a clip by name has to step over null entries in the list.
    w.player->clips.push_back(nullptr);  // an empty slot in a scene file's list
    w.player->play("R");
    w.frames(4);
    Capture cap;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(w.player->play("Nope"));
        EXPECT_FALSE(w.player->crossFade("Nope"));
        w.frames(1);
    }
    // Calls with an unknown name must not create an entry: the speed asked for below is still the
    // default 1, not 3.
    w.player->setSpeed("Nope", 3);
    w.player->setTime("Nope", 0.5f);
    w.player->stop("Nope");
    EXPECT_FALSE(w.player->isPlaying("Nope"));
    EXPECT_FLOAT_EQ(w.player->clipLength("Nope"), 0);
    EXPECT_FLOAT_EQ(w.player->speed("Nope"), 1);
    EXPECT_FLOAT_EQ(w.player->weight("Nope"), 0);
    EXPECT_EQ(cap.count(Level::Error), 1);  // reported once, not every frame
    EXPECT_TRUE(w.player->isPlaying("R"));  // the playing clip goes on
    // 4 frames before the failed calls and 5 between them, so R has advanced by 9 frames without a
    // restart.
    EXPECT_FLOAT_EQ(w.player->time("R"), 9.0f / 16);
}

TEST(AnimMissing, PlayerWithoutClipsOrWithoutFramesIsHarmless) {
    World w;
    EXPECT_FALSE(w.player->isPlaying());
    EXPECT_FALSE(w.player->play("Walk"));
    w.player->stop();
    w.frames(3);
    EXPECT_EQ(w.player->current(), "");
}

TEST(AnimLifecycle, PlaysItsDefaultClipWhenEnabledAndStopsWhenDisabled) {
    World w;
    auto& door = w.rt.scene().create("Door");
    // The object is switched off while the player is set up, so that the clip and defaultClip are
    // in place by the time it is enabled.
    door.setActive(false);
    auto& p = door.addComponent<AnimationPlayer>();
    p.addClip(ramp("Swing", 1, WrapMode::Loop));
    p.defaultClip = "Swing";
    door.setActive(true);
    EXPECT_TRUE(p.isPlaying("Swing"));
    w.frames(4);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, 0.25f);
    door.setActive(false);
    EXPECT_FALSE(p.isPlaying());
    w.frames(4);
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, 0.25f);  // no pose change while off
    // defaultClip is still set, so this flag alone keeps the clip from starting when the door is
    // enabled again.
    p.playAutomatically = false;
    door.setActive(true);
    EXPECT_FALSE(p.isPlaying());
}

TEST(AnimLifecycle, OnlyEnabledPlayersAdvanceAndDestroyedOnesLeaveTheService) {
    World w;
    w.player->addClip(ramp("R", 4, WrapMode::Loop));
    w.player->play("R");
    // Switching off and on must leave the player listed once. Listed twice, it could advance twice
    // a frame and reach 0.25 instead of 0.125 at the end.
    w.player->setEnabled(false);
    w.player->setEnabled(true);
    // Disabling stopped the clip, so it has to be started again.
    w.player->play("R");
    auto& other = w.rt.scene().create("Other");
    other.addComponent<AnimationPlayer>().addClip(ramp("R", 4, WrapMode::Loop));
    auto* svc = w.rt.scene().findService<ash::anim::AnimationSystem>();
    ASSERT_NE(svc, nullptr);
    EXPECT_EQ(svc->playerCount(), 2u);
    w.rt.scene().destroy(other);
    w.frames(2);
    EXPECT_EQ(svc->playerCount(), 1u);
    EXPECT_FLOAT_EQ(w.player->time("R"), 0.125f);
}

// Each copy keeps its own play time and starts its default clip when it is made. The first has run
// 8 frames and stands at 0.5, the second was made 4 frames later and stands at 0.25.
TEST(AnimLifecycle, CopiesOfATemplatePlayOnTheirOwn) {
    World w;
    auto& tpl = w.rt.scene().createTemplate("Trap");
    auto& p = tpl.addComponent<AnimationPlayer>();
    p.addClip(ramp("Snap", 1, WrapMode::Once));
    p.defaultClip = "Snap";
    auto& a = w.rt.scene().instantiate(tpl);
    w.frames(4);
    auto& b = w.rt.scene().instantiate(tpl);
    w.frames(4);
    EXPECT_FLOAT_EQ(a.getComponent<AnimationPlayer>()->time("Snap"), 0.5f);
    EXPECT_FLOAT_EQ(b.getComponent<AnimationPlayer>()->time("Snap"), 0.25f);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 0.5f);
    EXPECT_FALSE(p.isPlaying());  // the template itself never plays
}

}  // namespace
}  // namespace animtest
