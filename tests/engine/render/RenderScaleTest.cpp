// The render scale: the controller against frame-time sequences (slow-downs, hitches, recovery,
// a load near the budget), the settings, and the scale in force reaching the frame's plan.
#include "RenderKit.h"

#include <ash/render/RenderScale.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ash::render;

namespace {

constexpr float k60 = 1000.0f / 60.0f, k30 = 1000.0f / 30.0f;

// A stretch of frames: each takes ms(scale in force, frame number).
struct Stretch {
    int frames;
    std::function<float(int, int)> ms;
};
Stretch flat(int frames, float ms) {
    return {frames, [ms](int, int) { return ms; }};
}
// A frame whose shading goes with the pixels drawn: fixed + full * (scale / 100)^2.
Stretch pixels(int frames, float fixed, float full, float wobble = 0) {
    return {frames, [=](int s, int f) {
                const float k = float(s) / 100.0f;
                return (fixed + full * k * k) * (1 + wobble * std::sin(float(f) * 1.7f));
            }};
}

struct Trace {
    int final = 0, lowest = 1000, changes = 0, firstDrop = -1;
    std::vector<int> ups;  // frames at which the scale went up
};

Trace play(ScaleController& c, const std::vector<Stretch>& stretches) {
    Trace r;
    int frame = 0, before = c.scale();
    for (const Stretch& s : stretches)
        for (int i = 0; i < s.frames; ++i, ++frame) {
            const int now = c.frame(s.ms(c.scale(), frame));
            if (now != before) {
                ++r.changes;
                if (now < before && r.firstDrop < 0) r.firstDrop = frame;
                if (now > before) r.ups.push_back(frame);
            }
            before = now;
            r.lowest = std::min(r.lowest, now);
        }
    r.final = c.scale();
    return r;
}

struct ScaleCase {
    std::string name;
    float budget;
    std::vector<Stretch> frames;
    int finalMin, finalMax;  // where the scale ends
    int lowestMin;           // it never goes under this
    int maxChanges;          // steps taken, down and up
    int dropBy;              // -1: never goes down; else the first drop comes by this frame
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

struct Sequences : ::testing::TestWithParam<ScaleCase> {};

TEST_P(Sequences, ScaleFollowsTheFrameTime) {
    const ScaleCase& c = GetParam();
    ScaleController ctl;
    ctl.setBudget(c.budget);
    const Trace r = play(ctl, c.frames);
    EXPECT_GE(r.final, c.finalMin);
    EXPECT_LE(r.final, c.finalMax);
    EXPECT_GE(r.lowest, c.lowestMin);
    EXPECT_LE(r.changes, c.maxChanges);
    if (c.dropBy < 0) {
        EXPECT_EQ(r.firstDrop, -1);
    } else {
        ASSERT_GE(r.firstDrop, 0) << "never went down";
        EXPECT_LE(r.firstDrop, c.dropBy);
    }
    // Up one step at a time, each after a long run of frames with room for it.
    for (std::size_t i = 1; i < r.ups.size(); ++i)
        EXPECT_GE(r.ups[i] - r.ups[i - 1], ctl.tuning().fastFrames) << "steps up " << i - 1 << " and " << i;
    EXPECT_EQ(r.final % ctl.tuning().step, 0);
}

INSTANTIATE_TEST_SUITE_P(
    RenderScale, Sequences,
    ::testing::Values(
        ScaleCase{"frames within the budget keep full scale", k60, {flat(600, 14)}, 100, 100, 100, 0, -1},
        ScaleCase{"frames just over the budget but inside the threshold change nothing", k60, {flat(600, 17.2f)}, 100, 100, 100, 0, -1},
        ScaleCase{"a hitch of two slow frames changes nothing", k60, {flat(100, 12), flat(2, 60), flat(300, 12)}, 100, 100, 100, 0, -1},
        // Twice the budget: down at the third slow frame, by enough at once (70 %: half the pixels).
        ScaleCase{"a slow-down goes down within a few frames", k60, {flat(3, 12), flat(10, 30)}, 50, 75, 50, 3, 6},
        ScaleCase{"far too slow goes to the floor and no lower", k60, {flat(60, 400)}, 50, 50, 50, 2, 5},
        ScaleCase{"fast again: back to full, slowly", k60, {flat(10, 30), flat(1500, 4)}, 100, 100, 50, 12, 4},
        ScaleCase{"fast only for a moment: no step up", k60, {flat(10, 30), flat(40, 4), flat(200, 15.5f)}, 50, 50, 50, 2, 4},
        ScaleCase{"a 30 fps budget holds frames a 60 fps one does not", k30, {flat(600, 28)}, 100, 100, 100, 0, -1},
        ScaleCase{"a 30 fps budget: too slow for it goes down", k30, {flat(20, 60)}, 50, 75, 50, 2, 4},
        // Frames that cost with their pixels settle one step under the budget and stay.
        ScaleCase{"a load over the budget settles and stays", k60, {pixels(3000, 2, 18)}, 80, 90, 75, 2, 4},
        ScaleCase{"a wobbling load does not swing between steps", k60, {pixels(3000, 2, 18, 0.04f)}, 75, 90, 70, 6, 4},
        ScaleCase{"a heavy load with a high fixed cost settles at the floor", k60, {pixels(2000, 12, 30)}, 50, 60, 50, 4, 4}));

TEST(RenderScale, UndoneStepUpWaitsLongerBeforeItIsTriedAgain) {
    // A frame that fits at 85 % and fails at 90 % though the prediction from 85 % says it fits
    // (a load that jumps with the size, as a target that stops fitting a cache would).
    ScaleController ctl;
    ctl.setBudget(k60);
    std::vector<int> triesOf90;
    int before = ctl.scale();
    for (int f = 0; f < 6000; ++f) {
        const int s = ctl.frame(f < 5 ? 40.0f : ctl.scale() >= 90 ? 19.0f : 12.0f);
        if (s == 90 && before != 90) triesOf90.push_back(f);
        before = s;
    }
    ASSERT_GE(triesOf90.size(), 2u);
    const int wait = ctl.tuning().fastFrames * ctl.tuning().retryFactor;
    for (std::size_t i = 1; i < triesOf90.size(); ++i)
        EXPECT_GE(triesOf90[i] - triesOf90[i - 1], wait) << "tries " << i - 1 << " and " << i;
    EXPECT_LE(triesOf90.size(), std::size_t(6000 / wait + 1));
}

struct SettingCase {
    int asked, inForce;
    bool automatic;
};

TEST(RenderScale, FixedSettingsSnapToStepsAndIgnoreFrameTimes) {
    const SettingCase cases[] = {{100, 100, false}, {73, 75, false}, {72, 70, false}, {50, 50, false},
                                 {10, 50, false},   {130, 100, false}, {-5, 50, false}, {0, 100, true}};
    for (const SettingCase& c : cases) {
        ScaleController ctl;
        ctl.setSetting(c.asked);
        EXPECT_EQ(ctl.automatic(), c.automatic) << c.asked;
        for (int i = 0; i < 100; ++i) ctl.frame(i % 2 ? 300.0f : 1.0f);
        EXPECT_EQ(ctl.scale(), c.inForce) << c.asked;  // automatic: no three slow frames in a row
    }
}

TEST(RenderScale, AutomaticAgainStartsFromTheFixedScale) {
    ScaleController ctl;
    ctl.setBudget(k60);
    ctl.setSetting(60);
    ctl.setSetting(0);
    EXPECT_EQ(ctl.scale(), 60);
    play(ctl, {flat(2000, 3)});
    EXPECT_EQ(ctl.scale(), 100);
}

TEST(RenderScale, UnusableFrameTimesAreIgnored) {
    ScaleController ctl;
    ctl.setBudget(k60);
    for (float bad : {std::nanf(""), -5.0f, INFINITY})
        for (int i = 0; i < 10; ++i) ctl.frame(bad);
    EXPECT_EQ(ctl.scale(), 100);
}

// The runtime's render scale: the frame rate's budget, and the scale reaching the plan.
struct Runner : rtest::RenderWorld {
    Renderer& renderer = installNull(rt);
    const FrameStats& run(float workMs) {
        frame();
        RenderScale::reportFrame(workMs);
        return renderer.stats();
    }
};

TEST(RenderScale, FrameRateSetsTheBudget) {
    struct Case {
        int fps, kept;
        float budget;
    };
    const Case cases[] = {{60, 60, k60}, {30, 30, k30}, {0, 0, k60}, {-1, 0, k60}, {5, 10, 100}, {144, 144, 1000.0f / 144}};
    for (const Case& c : cases) {
        ash::Runtime rt;
        RenderScale::setFrameRate(c.fps);
        EXPECT_EQ(RenderScale::frameRate(), c.kept) << c.fps;
        EXPECT_FLOAT_EQ(RenderScale::budgetMs(), c.budget) << c.fps;
    }
    ash::Runtime fresh;
    EXPECT_EQ(RenderScale::frameRate(), 60);
    EXPECT_EQ(RenderScale::setting(), 0);
    EXPECT_EQ(RenderScale::inForce(), 100);
}

TEST(RenderScale, SlowFramesShrinkThePictureAndFastOnesBringItBack) {
    Runner w;
    w.camera({0, 1, -5});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.run(12).targetWidth, 1280);
    int width = 1280;
    for (int i = 0; i < 6; ++i) width = w.run(40).targetWidth;  // the plan made after the drop
    EXPECT_LE(width, 1280 * 3 / 4);
    EXPECT_GE(width, 640);
    EXPECT_EQ(w.renderer.stats().renderScale * 1280 / 100, width);
    EXPECT_EQ(RenderScale::lowest(), w.renderer.stats().renderScale);
    for (int i = 0; i < 2000; ++i) w.run(3);
    EXPECT_EQ(w.run(3).targetWidth, 1280);
    EXPECT_EQ(w.renderer.stats().targetHeight, 720);
    EXPECT_EQ(w.renderer.stats().renderScale, 100);
}

TEST(RenderScale, LevelsBelowTheWindowKeepAtLeastHalfOfIt) {
    struct Case {
        int level, setting, width;
    };
    // Level 0 draws at half the window already, level 2 at three quarters; level 5 at 125 %.
    const Case cases[] = {{0, 100, 640}, {0, 50, 640}, {2, 100, 960}, {2, 80, 768}, {2, 50, 640},
                          {3, 50, 640},  {3, 85, 1088}, {5, 80, 1280}, {5, 50, 800}};
    for (const Case& c : cases) {
        Runner w;
        w.camera({0, 1, -5});
        Quality::set(c.level, true);
        RenderScale::setSetting(c.setting);
        EXPECT_EQ(w.run(500).targetWidth, c.width) << "level " << c.level << " at " << c.setting;
    }
}

// The pacer against frames that end early, oversleep, run late and come uncapped: each case
// gives frames as (start, end) in milliseconds from the first start, and the wait each ends in.
TEST(FramePacer, HoldsTheRateOnASteadyGrid) {
    using Clock = FramePacer::Clock;
    using ms = std::chrono::duration<double, std::milli>;
    struct Frame {
        double start, end;  // the frame's start and the end of its work
        double until;       // when the next may start
    };
    struct Case {
        const char* name;
        int fps;
        std::vector<Frame> frames;
    };
    const double p = 1000.0 / 60;
    const Case cases[] = {
        {"early frames wait for the next deadline", 60, {{0, 5, p}, {p, p + 5, 2 * p}, {2 * p, 2 * p + 1, 3 * p}}},
        // Woken 2 ms late: the next deadline stays on the grid, not 2 ms later.
        {"an oversleep does not push the grid", 60, {{0, 5, p}, {p + 2, p + 6, 2 * p}, {2 * p + 2, 2 * p + 3, 3 * p}}},
        // A frame a little over its period: no wait, and the next one keeps the grid.
        {"a late frame starts at once and the grid holds", 60, {{0, 20, 20}, {20, 22, 2 * p}}},
        // Far behind: a new grid from the late start.
        {"a long stall starts a new grid", 60, {{0, 5, p}, {p, p + 100, p + 100}, {p + 100, p + 101, 2 * p + 100}}},
        {"30 fps", 30, {{0, 10, 2 * p}, {2 * p, 2 * p + 10, 4 * p}}},
        {"uncapped never waits", 0, {{0, 5, 5}, {5, 6, 6}}},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        const Clock::time_point t0{};
        auto at = [&](double m) { return t0 + std::chrono::duration_cast<Clock::duration>(ms(m)); };
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            const double got = ms(pacer.next(at(f.start), at(f.end), c.fps) - t0).count();
            EXPECT_NEAR(got, f.until, 0.01) << c.name << ", frame " << i;
        }
    }
}

}  // namespace
