#pragma once
// The render scale: the 3D picture is drawn at a share of the window (50-100 %, in steps of 5)
// and scaled up in the last pass; widgets are always drawn at the window's size. Automatic by
// default: the scale follows the time frames take against the budget of the frame-rate setting,
// down within a few frames of a slow-down, up slowly and only where the next step is predicted
// to fit. A fixed scale can be chosen instead.
//
// ScaleController is the plain rule (no clock, no GL: tests feed it frame times). RenderScale is
// the one in force for the current runtime: the windowed runner reports each frame's work time
// to it, the frame plan reads the scale from it.
#include <chrono>
#include <cstdint>

namespace ash::render {

struct ScaleTuning {
    int minPercent = 50, maxPercent = 100, step = 5;
    float headroom = 0.10f;   // aim at this much under the budget
    float threshold = 0.05f;  // a frame is slow only this much over the budget
    int slowFrames = 3;       // this many slow frames in a row: down at once
    int settleFrames = 2;     // frames after a change not judged (a driver that queues frames shows it late)
    int fastFrames = 90;      // this many frames with room for the next step: one step up
    int retryFactor = 4;      // a step up that had to be undone waits this many times longer
};

class ScaleController {
public:
    explicit ScaleController(ScaleTuning tuning = {});

    // Milliseconds a frame may take (0: none, the scale stays where it is).
    void setBudget(float ms) { budgetMs_ = ms; }
    float budget() const { return budgetMs_; }
    // 0: automatic; otherwise a fixed percentage (clamped to the tuning's range, on its steps).
    void setSetting(int percent);
    int setting() const { return setting_; }
    bool automatic() const { return setting_ == 0; }

    // One frame's work time; returns the scale for the next frame.
    int frame(float workMs);
    int scale() const { return scale_; }

    const ScaleTuning& tuning() const { return tuning_; }

private:
    int snap(float percent) const;
    void change(int to);

    ScaleTuning tuning_;
    float budgetMs_ = 1000.0f / 60.0f;
    int setting_ = 0;
    int scale_ = 100;
    int settle_ = 0;
    int slowRun_ = 0;
    int fastRun_ = 0;
    float slowSum_ = 0;
    int retryScale_ = 0;  // the scale last stepped down from right after stepping up to it
    int sinceUp_ = -1;    // frames since the last step up (-1: none yet)
};

// Holds a frame rate on a steady grid of deadlines, as a display's refresh would: each deadline
// is the last one plus the period (an oversleep does not push the next frame later), and a
// frame that ran more than a period past its deadline starts a new grid.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // When the next frame may start: `now` when it may at once (uncapped, or late).
    Clock::time_point next(Clock::time_point frameStart, Clock::time_point now, int fps);

private:
    Clock::time_point deadline_{};
    bool started_ = false;
};

class RenderScale {
public:
    static constexpr int kDefaultFrameRate = 60;

    // 0: automatic, else 50-100 (the "RenderScale" preference).
    static void setSetting(int percent);
    static int setting();
    // Frames per second: 60, 30, 0 for uncapped (the "FrameRate" preference). Other values are
    // taken as they come (at least 10). The budget of uncapped frames is 60 fps's.
    static void setFrameRate(int fps);
    static int frameRate();
    static float budgetMs();

    // The runner's measure of the frame just shown: from its start until it was presented, not
    // counting any wait to hold the frame rate.
    static void reportFrame(float workMs);
    static float lastFrameMs();  // 0 until a frame was reported
    static std::uint64_t framesReported();

    // The scale the next frame is drawn at, in percent of the level's own resolution.
    static int inForce();
    // The lowest scale in force since the runtime started (for reports and benchmarks).
    static int lowest();
};

}  // namespace ash::render
