#include <ash/render/QualityProbe.h>

#include <algorithm>
#include <cmath>

namespace ash::render {

QualityProbe::QualityProbe(float budgetMs, int startLevel, int levelCount, ProbeTuning tuning)
    : tuning_(tuning),
      aim_(budgetMs * (1 - tuning.headroom)),
      level_(std::clamp(startLevel, 0, std::max(levelCount - 1, 0))),
      count_(std::max(levelCount, 1)),
      settle_(tuning.settleFrames),
      measured_(std::size_t(std::max(levelCount, 1)), 0.0f) {
    if (!(budgetMs > 0)) done_ = true;  // nothing to hold: keep the level
}

bool QualityProbe::frame(float workMs) {
    if (done_ || !(workMs >= 0) || !std::isfinite(workMs)) return false;
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    samples_.push_back(workMs);
    if (int(samples_.size()) < tuning_.sampleFrames) return false;
    const int before = level_;
    judge();
    return level_ != before;
}

void QualityProbe::judge() {
    std::sort(samples_.begin(), samples_.end());
    const auto at = std::size_t(std::clamp(tuning_.percentile, 0.0f, 1.0f) * float(samples_.size() - 1) + 0.5f);
    const float t = samples_[at];
    samples_.clear();
    measured_[std::size_t(level_)] = t;
    // The scale this level needs (shading goes with the pixels: the square of the scale).
    const int need = t <= aim_ ? 100 : int(std::floor(100.0f * std::sqrt(aim_ / t) / 5.0f)) * 5;
    auto next = [this](int level) {
        level_ = level;
        settle_ = tuning_.settleFrames;
    };
    if (wentUp_) {
        // The level above was tried: keep it only if it holds at full scale.
        if (need < 100) {
            next(level_ - 1);
            scale_ = 100;
        } else {
            scale_ = 100;
        }
        done_ = true;
        return;
    }
    if (need >= 100 && t <= aim_ * tuning_.upRoom && !wentDown_ && level_ + 1 < count_ && level_ + 1 <= tuning_.highestLevel) {
        wentUp_ = true;
        next(level_ + 1);
        return;
    }
    if (need >= tuning_.lowestScale || level_ == 0) {
        scale_ = std::max(need, 50);
        done_ = true;
        return;
    }
    wentDown_ = true;
    next(level_ - 1);
}

}  // namespace ash::render
