#pragma once
// Game time. Scaled time drives gameplay, delayed calls and routines; a time scale of 0
// freezes all of it. Physics runs in fixed steps of scaled time.
#include <cstdint>

namespace ash {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrame = 0.25f;      // longer frames are clamped (a debugger stop, a hitch)
    static constexpr int kMaxFixedSteps = 12;      // kMaxFrame / kFixedStep, rounded up

    // Seconds of scaled time in this frame (the fixed step inside a fixed step).
    float delta() const { return inFixed_ ? kFixedStep * (scale_ > 0 ? 1.0f : 0.0f) : delta_; }
    float unscaledDelta() const { return unscaledDelta_; }
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s < 0 ? 0 : s; }
    double now() const { return now_; }                // scaled seconds since the runtime started
    double unscaledNow() const { return unscaledNow_; }
    std::uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixed_; }

    // Engine side.
    void beginFrame(float unscaledDt);
    // Number of fixed steps due in this frame (consumes the accumulator).
    int takeFixedSteps();
    void setInFixedStep(bool on) { inFixed_ = on; }

private:
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float scale_ = 1;
    double now_ = 0;
    double unscaledNow_ = 0;
    double fixedAccumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool inFixed_ = false;
};

}  // namespace ash
