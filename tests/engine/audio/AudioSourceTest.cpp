/*
 * Checks how an AudioSource keeps time, computes its gain and follows the life of its object,
 * mostly without a sound device. A World supplies a runtime with the audio service and one source;
 * a test gives the source a clip, plays it and steps frames, then reads isPlaying(), time() or
 * effectiveGain(). Clock results are counted in frames, so they come out the same on a silent
 * backend and on a real one. The gain depends on the source's volume, blend and roll-off and on
 * its distance from the current listener. The last test builds a bare runtime to see what a source
 * does without the service.
 */
#include "AudioKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace audiotest {
namespace {

using ash::audio::AudioListener;
using ash::audio::BackendChoice;
using ash::audio::RollOff;
using ash::log::Capture;

// ---- keeping time ---------------------------------------------------------------------------

struct ClockCase {
    // Frames to the stop are length / pitch * 64, plus one because the frame of play() doesn't
    // count: 0.5 s at pitch 2 lasts 0.25 s, so 16 + 1 = 17.
    const char* what;
    float length;
    float pitch;
    bool loop;
    float timeScale;
    int stopsAfter;  // frames of 1/64 s; -1: still playing after 200
};

// The clock starts with the frame after play(); a 0.5 s clip has run out 32 frames later.
TEST(AudioClock, IsPlayingEndsWhenTheClipWouldHaveEnded) {
    const ClockCase cases[] = {
        {"plain", 0.5f, 1, false, 1, 33},
        {"double pitch", 0.5f, 2, false, 1, 17},
        {"half pitch", 0.25f, 0.5f, false, 1, 33},
        {"paused game: sounds go on", 0.5f, 1, false, 0, 33},
        {"loop", 0.5f, 1, true, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // The default World has no device, so the results don't depend on the machine.
        EXPECT_TRUE(w.audio().silent());
        // A scale of 0 freezes game time, yet the source must still end after 33 frames: its clock
        // runs on unscaled time.
        w.rt.time().setScale(c.timeScale);
        w.source->setClip(tone(c.length));
        w.source->setPitch(c.pitch);
        w.source->setLoop(c.loop);
        w.source->play();
        EXPECT_TRUE(w.source->isPlaying());
        EXPECT_EQ(w.framesUntilStopped(200), c.stopsAfter);
        if (c.loop) {
            // After 200 frames, over 3 s, the position must have wrapped to stay below the clip's
            // 0.5 s.
            EXPECT_LT(w.source->time(), c.length);
        }
    }
}

TEST(AudioClock, PlayAgainRestartsAndStopEndsAtOnce) {
    World w;
    w.source->setClip(tone(0.5f));
    w.source->play();
    w.frames(20);
    w.source->play();
    EXPECT_FLOAT_EQ(w.source->time(), 0);
    // The full 33 frames again, so nothing is left of the 20 already played.
    EXPECT_EQ(w.framesUntilStopped(200), 33);
    w.source->play();
    w.frames(3);
    w.source->stop();
    EXPECT_FALSE(w.source->isPlaying());
    // Further frames must not bring a stopped source back.
    w.frames(3);
    EXPECT_FALSE(w.source->isPlaying());
}

TEST(AudioClock, AutoFallsBackToSilenceWhenNoDeviceOpens) {
    // The capture has to exist before the World, since the message is logged while the service
    // starts.
    Capture cap;
    World w({BackendChoice::Auto, "Ashgrove test: no such device"});
    EXPECT_TRUE(w.audio().silent());
    EXPECT_EQ(w.audio().backendName(), "silent");
    bool noted = false;
    for (auto& e : cap.entries()) noted = noted || e.text.find("running muted") != std::string::npos;
    EXPECT_TRUE(noted);
    w.source->setClip(tone(0.25f));
    w.source->play();
    EXPECT_EQ(w.framesUntilStopped(100), 17);
}

// With a device (OpenAL Soft's null output in the test environment) the clock is the same.
TEST(AudioClock, RealDeviceKeepsTheSameClock) {
    World w({BackendChoice::Auto, {}});
    // Auto falls back to silence where no device opens; the rest would then prove nothing about a
    // real one.
    if (w.audio().silent()) GTEST_SKIP() << "no sound device here";
    EXPECT_NE(w.audio().backendName().find("OpenAL"), std::string::npos);
    auto a = tone(0.25f, "a"), b = tone(0.5f, "b");
    w.source->setClip(a);
    w.source->play();
    w.frames(5);
    w.source->setClip(b);  // a different clip stops the source
    EXPECT_FALSE(w.source->isPlaying());
    w.source->setSpatialBlend(1);
    w.source->play();
    EXPECT_EQ(w.framesUntilStopped(100), 33);
    // The source already holds b, so dropping this reference leaves clip a without an owner.
    a.reset();
    w.source->setClip(tone(0.1f, "c"));  // the device frees the buffer of a clip nobody holds
    w.source->play();
    // 0.1 s is 6.4 frames: the clip runs out during the 7th, and the first frame makes 8.
    EXPECT_EQ(w.framesUntilStopped(100), 8);
}

// ---- volume ---------------------------------------------------------------------------------

TEST(AudioVolume, NeverReadsOutsideZeroToOne) {
    // NaN is the special case: comparisons with it are false, so a plain clamp would let it
    // through. It must read as 0.
    const std::pair<float, float> cases[] = {
        {-0.5f, 0}, {0.3f, 0.3f}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1, 1}, {0, 0}};
    World w;
    for (auto [set, want] : cases) {
        w.source->setVolume(set);
        EXPECT_FLOAT_EQ(w.source->volume(), want) << "set " << set;
    }
    // A scene file can write any number into the field; it still reads clamped.
    const ash::FieldInfo* f = w.source->type().field("volume");
    // Writing through the field's pointer bypasses setVolume, so the getter has to clamp too.
    ASSERT_NE(f, nullptr);
    *static_cast<float*>(f->ptr(*w.source)) = -3;
    EXPECT_FLOAT_EQ(w.source->volume(), 0);
}

// The chase music lowers a volume by a step each frame while it reads above 0: it lands on 0
// and stays there, and the gain sent to the device follows.
TEST(AudioVolume, FadingDownStopsAtZero) {
    World w;
    w.source->setClip(tone(1));
    w.source->setLoop(true);
    w.source->play();
    w.source->setVolume(0.1f);
    for (int i = 0; i < 40; ++i) {
        // A step is 0.3 / 64, about 0.0047, so 0.1 takes 22 steps. The last would end near -0.003
        // and is clamped to 0; the remaining frames check that it stays there.
        if (w.source->volume() > 0) w.source->setVolume(w.source->volume() - 0.3f * kDt);
        w.frames(1);
        ASSERT_GE(w.source->volume(), 0);
        ASSERT_GE(w.source->effectiveGain(), 0);
    }
    EXPECT_FLOAT_EQ(w.source->volume(), 0);
    EXPECT_FLOAT_EQ(w.source->effectiveGain(), 0);
    EXPECT_TRUE(w.source->isPlaying());  // silent, still going
}

// ---- space ----------------------------------------------------------------------------------

struct SpaceCase {
    const char* what;
    float blend;
    RollOff rollOff;
    float distance;
    float gain;
};

// Inverse gain is min / distance, with the distance held between min and max: at 10 it is 0.1,
// beyond 20 it stays 1 / 20. Linear falls from 1 at min to 0 at max. The blend mixes the distance
// gain with 1, so half blend at 10 gives (1 + 0.1) / 2 = 0.55. The result is multiplied by the
// volume, 0.8.
TEST(AudioSpace, SpatialBlendAndRollOffSetTheGain) {
    const SpaceCase cases[] = {
        {"2D ignores distance", 0, RollOff::Inverse, 10, 0.8f},
        {"3D inverse", 1, RollOff::Inverse, 10, 0.08f},
        {"3D inside min distance", 1, RollOff::Inverse, 0.5f, 0.8f},
        {"3D beyond max distance", 1, RollOff::Inverse, 100, 0.8f / 20},
        {"half blend", 0.5f, RollOff::Inverse, 10, 0.8f * 0.55f},
        {"3D linear halfway", 1, RollOff::Linear, 11, 0.4f},
        {"3D linear at max", 1, RollOff::Linear, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        auto& cam = w.rt.scene().create("Camera");
        cam.addComponent<AudioListener>();
        // The listener stands away from the origin, so a gain measured from the origin would fail.
        cam.transform().setPosition(Vec3(3, 1, 2));
        // The direction has length 1 (0.36 + 0.64), so the source is exactly c.distance away.
        w.obj->transform().setPosition(Vec3(3, 1, 2) + Vec3(0.6f, 0, 0.8f) * c.distance);
        w.source->setVolume(0.8f);
        w.source->setSpatialBlend(c.blend);
        w.source->setRollOff(c.rollOff);
        w.source->setMinDistance(1);
        // With min 1, a linear max of 21 gives a range of 20, which puts the halfway point at 11:
        // (21 - 11) / 20 = 0.5.
        w.source->setMaxDistance(c.rollOff == RollOff::Linear ? 21 : 20);
        w.source->setClip(tone(1));
        w.source->play();
        w.frames(1);
        EXPECT_NEAR(w.source->effectiveGain(), c.gain, 1e-5f);
    }
}

// The source stays at z = 10 and each listener is at a different distance from it, so the inverse
// gain 1 / distance tells which one hears: 10 from the origin, 2 from the camera, 4 from the other
// object.
TEST(AudioSpace, ListenerFollowsItsObjectAndTheLastEnabledOneHears) {
    World w;
    w.source->setSpatialBlend(1);
    w.source->setClip(tone(1));
    w.source->setLoop(true);
    w.obj->transform().setPosition(Vec3(0, 0, 10));
    w.source->play();
    w.frames(1);
    EXPECT_NEAR(w.source->effectiveGain(), 0.1f, 1e-5f);  // no listener: heard from the origin
    auto& cam = w.rt.scene().create("Camera");
    auto& ears = cam.addComponent<AudioListener>();
    cam.transform().setPosition(Vec3(0, 0, 8));
    w.frames(1);
    EXPECT_NEAR(w.source->effectiveGain(), 0.5f, 1e-5f);
    auto& other = w.rt.scene().create("Other");
    other.addComponent<AudioListener>();
    other.transform().setPosition(Vec3(0, 0, 6));
    w.frames(1);
    EXPECT_NEAR(w.source->effectiveGain(), 0.25f, 1e-5f);
    // Switching off the newest listener hands hearing back to the earlier one, which was never
    // removed.
    other.setActive(false);
    w.frames(1);
    EXPECT_EQ(w.audio().listener(), &ears);
    EXPECT_NEAR(w.source->effectiveGain(), 0.5f, 1e-5f);
}

// ---- lifecycle ------------------------------------------------------------------------------

TEST(AudioLifecycle, PlayOnEnableAndStopOnDisable) {
    World w;
    auto& music = w.rt.scene().create("Music");
    // The object is off while the source is set up, so enabling it finds the clip in place. No
    // play() is called: starting on enable is the default.
    music.setActive(false);
    auto& src = music.addComponent<AudioSource>();
    src.setClip(tone(1));
    src.setLoop(true);
    music.setActive(true);
    EXPECT_TRUE(src.isPlaying());
    w.frames(10);
    music.setActive(false);
    EXPECT_FALSE(src.isPlaying());
    src.play();  // not live: nothing
    EXPECT_FALSE(src.isPlaying());
    src.setPlayOnEnable(false);
    // With play-on-enable off, coming back on neither starts the clip nor resumes the one that was
    // cut off.
    music.setActive(true);
    EXPECT_FALSE(src.isPlaying());
    // Callable by name, as a widget's sound is.
    const ash::MethodInfo* m = src.type().method("play");
    ASSERT_NE(m, nullptr);
    m->call(src);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0);
}

TEST(AudioLifecycle, ClipChangesAndMissingClips) {
    World w;
    auto a = tone(1, "a");
    w.source->play();  // no clip: nothing
    EXPECT_FALSE(w.source->isPlaying());
    w.source->setClip(a);
    w.source->play();
    w.frames(5);
    w.source->setClip(a);  // the same clip, set again every frame by the music: no restart
    EXPECT_TRUE(w.source->isPlaying());
    // Five frames have run but the clock began with the second, so 4 steps; a restart would have
    // put it back to 0.
    EXPECT_FLOAT_EQ(w.source->time(), 4 * kDt);
    w.source->setClip(nullptr);
    EXPECT_FALSE(w.source->isPlaying());
    w.source->play();
    EXPECT_FALSE(w.source->isPlaying());
}

TEST(AudioLifecycle, DestroyedSourcesAndUnloadedScenesLeaveTheService) {
    World w;
    w.source->setClip(tone(1));
    w.source->play();
    auto& other = w.rt.scene().create("Other");
    auto& b = other.addComponent<AudioSource>();
    b.setClip(tone(1));
    b.play();
    EXPECT_EQ(w.audio().sourceCount(), 2u);
    w.rt.scene().destroy(other);
    w.frames(2);
    EXPECT_EQ(w.audio().sourceCount(), 1u);
    // Replacing the scene takes the World's own source with it, and the count must drop at once,
    // before another frame runs.
    w.rt.setScene(std::make_unique<ash::Scene>(w.rt, "next"));
    EXPECT_EQ(w.audio().sourceCount(), 0u);
    // The service has to keep stepping with no sources left.
    w.frames(2);
}

TEST(AudioLifecycle, InstallTwiceKeepsOneService) {
    World w;
    auto* first = &w.audio();
    // A second install on the same runtime must leave the existing service in place, or pointers
    // to it would go stale.
    ash::audio::install(w.rt);
    EXPECT_EQ(&w.audio(), first);
    EXPECT_NE(ash::Registry::global().find("AudioSource"), nullptr);
    EXPECT_NE(ash::Registry::global().find("AudioListener"), nullptr);
}

}  // namespace
}  // namespace audiotest

namespace audiotest {
namespace {

TEST(AudioLifecycle, WithoutTheServiceASourceLogsOnceAndStaysSilent) {
    ash::log::setEcho(false);
    // A bare runtime, because a World would install the audio service.
    ash::Runtime rt;
    rt.setScene(std::make_unique<ash::Scene>(rt, "t"));
    // Must be in place before the source is added, so that an error logged at that point is
    // counted as well.
    ash::log::Capture cap;
    auto& o = rt.scene().create("Speaker");
    auto& src = o.addComponent<AudioSource>();
    src.setClip(tone(0.5f));
    src.play();
    o.setActive(false);
    // Enabling again makes the source try to start once more, on top of the explicit play(); the
    // error must still be logged just once.
    o.setActive(true);
    for (int i = 0; i < 3; ++i) rt.frame(kDt);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(cap.count(ash::log::Level::Error), 1);
}

}  // namespace
}  // namespace audiotest
