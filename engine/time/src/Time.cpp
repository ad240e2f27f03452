#include <ash/time/Time.h>

#include <algorithm>

namespace ash {

void Time::beginFrame(float unscaledDt) {
    unscaledDt = std::clamp(unscaledDt, 0.0f, kMaxFrame);
    unscaledDelta_ = unscaledDt;
    delta_ = unscaledDt * scale_;
    now_ += delta_;
    unscaledNow_ += unscaledDt;
    fixedAccumulator_ += delta_;
    ++frame_;
}

int Time::takeFixedSteps() {
    int n = 0;
    // A small epsilon so that 0.02 s frames give exactly one step despite float rounding.
    while (fixedAccumulator_ + 1e-6 >= kFixedStep && n < kMaxFixedSteps) {
        fixedAccumulator_ -= kFixedStep;
        ++n;
    }
    if (n == kMaxFixedSteps) fixedAccumulator_ = std::min(fixedAccumulator_, double(kFixedStep));
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return n;
}

}  // namespace ash
