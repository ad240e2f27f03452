#include <ash/core/Runtime.h>
#include <ash/render/RenderScale.h>

#include <algorithm>
#include <cmath>

namespace ash::render {

ScaleController::ScaleController(ScaleTuning tuning) : tuning_(tuning), scale_(tuning.maxPercent) {}

// The step at or below `percent`.
int ScaleController::snap(float percent) const {
    const int steps = int(std::floor((percent - float(tuning_.minPercent)) / float(tuning_.step) + 1e-4f));
    return std::clamp(tuning_.minPercent + steps * tuning_.step, tuning_.minPercent, tuning_.maxPercent);
}

void ScaleController::setSetting(int percent) {
    if (percent == 0) {
        setting_ = 0;  // automatic, from the scale in force
    } else {
        setting_ = snap(float(percent) + float(tuning_.step) * 0.5f);  // the nearest step
        scale_ = setting_;
    }
    settle_ = slowRun_ = fastRun_ = 0;
    slowSum_ = 0;
}

void ScaleController::change(int to) {
    scale_ = std::clamp(to, tuning_.minPercent, tuning_.maxPercent);
    settle_ = tuning_.settleFrames;
    slowRun_ = fastRun_ = 0;
    slowSum_ = 0;
}

int ScaleController::frame(float workMs) {
    if (!automatic() || budgetMs_ <= 0 || !(workMs >= 0) || !std::isfinite(workMs)) return scale_;
    if (sinceUp_ >= 0) ++sinceUp_;
    if (settle_ > 0) {
        --settle_;
        return scale_;
    }
    const float aim = budgetMs_ * (1 - tuning_.headroom);
    if (workMs > budgetMs_ * (1 + tuning_.threshold)) {
        fastRun_ = 0;
        slowSum_ += workMs;
        if (++slowRun_ < tuning_.slowFrames || scale_ <= tuning_.minPercent) return scale_;
        // Down at once by as much as the slow frames say (cost goes with the pixels, the square
        // of the scale), at least one step. A step up undone this soon is not tried again soon.
        const float mean = slowSum_ / float(slowRun_);
        const int to = std::min(snap(float(scale_) * std::sqrt(aim / mean)), scale_ - tuning_.step);
        if (sinceUp_ >= 0 && sinceUp_ <= tuning_.fastFrames) retryScale_ = scale_;
        sinceUp_ = -1;
        change(to);
        return scale_;
    }
    slowRun_ = 0;
    slowSum_ = 0;
    if (retryScale_ == scale_ && sinceUp_ > tuning_.fastFrames) retryScale_ = 0;  // it held this time
    if (scale_ >= tuning_.maxPercent) return scale_;
    // Up only where the next step is predicted to fit under the aim: the gap between the aim
    // and the slow line keeps the scale from swinging between two steps.
    const int next = scale_ + tuning_.step;
    const float ratio = float(next) / float(scale_);
    if (workMs * ratio * ratio <= aim)
        ++fastRun_;
    else
        fastRun_ = 0;
    const int wait = tuning_.fastFrames * (next == retryScale_ ? tuning_.retryFactor : 1);
    if (fastRun_ >= wait) {
        change(next);
        sinceUp_ = 0;
    }
    return scale_;
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point frameStart, Clock::time_point now, int fps) {
    if (fps <= 0) {
        started_ = false;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (!started_ || frameStart > deadline_ + period)
        deadline_ = frameStart + period;  // the first frame, or one that started late: a new grid
    else
        deadline_ += period;
    started_ = true;
    return deadline_ > now ? deadline_ : now;
}

namespace {

// Kept by the runtime: each runtime (each test) starts automatic at 60 fps.
struct ScaleState {
    ScaleController controller;
    int frameRate = RenderScale::kDefaultFrameRate;
    float lastMs = 0;
    std::uint64_t frames = 0;
    int lowest = 100;
    ScaleState() { controller.setBudget(1000.0f / float(frameRate)); }
};

ScaleState& state() {
    if (Runtime* rt = Runtime::current()) return rt->state<ScaleState>();
    static ScaleState none;  // no runtime yet (tools)
    return none;
}

}  // namespace

void RenderScale::setSetting(int percent) {
    ScaleState& s = state();
    s.controller.setSetting(percent);
    s.lowest = std::min(s.lowest, s.controller.scale());
}
int RenderScale::setting() { return state().controller.setting(); }

void RenderScale::setFrameRate(int fps) {
    ScaleState& s = state();
    s.frameRate = fps <= 0 ? 0 : std::max(fps, 10);
    s.controller.setBudget(1000.0f / float(s.frameRate > 0 ? s.frameRate : kDefaultFrameRate));
}
int RenderScale::frameRate() { return state().frameRate; }
float RenderScale::budgetMs() { return state().controller.budget(); }

void RenderScale::reportFrame(float workMs) {
    ScaleState& s = state();
    s.lastMs = workMs;
    ++s.frames;
    s.lowest = std::min(s.lowest, s.controller.frame(workMs));
}
float RenderScale::lastFrameMs() { return state().lastMs; }
std::uint64_t RenderScale::framesReported() { return state().frames; }

int RenderScale::inForce() { return state().controller.scale(); }
int RenderScale::lowest() { return state().lowest; }

}  // namespace ash::render
