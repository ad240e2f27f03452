#pragma once
// The first-run pick of a quality level: with no stored choice, the game measures its first
// seconds at the default level at full scale and moves a level down while that level cannot
// hold the frame budget even at a moderate render scale, or up once while a level holds it with
// half the budget to spare. Plain code: the caller sets each level it asks for and feeds the
// frames' work times (RenderScale::reportFrame's); frames after a change are not counted (the
// level's programs and targets are being made).
#include <vector>

namespace ash::render {

struct ProbeTuning {
    int settleFrames = 20;   // frames not counted after a level is set
    int sampleFrames = 60;   // frames measured at each level
    float percentile = 0.9f; // the frame time judged: this share of frames is no slower
    float headroom = 0.10f;  // aim at the budget less this share (the render scale's aim)
    int lowestScale = 70;    // a level holds when the automatic scale needs no less than this
    float upRoom = 0.5f;     // a level at full scale within this share of the aim tries the next one
    int highestLevel = 4;    // never picks above this on its own (level 5 supersamples)
};

class QualityProbe {
public:
    QualityProbe(float budgetMs, int startLevel, int levelCount, ProbeTuning tuning = {});

    // The level to draw at now.
    int level() const { return level_; }
    bool done() const { return done_; }
    // Once done: the level picked and the render scale it is predicted to hold the budget at.
    int pickedLevel() const { return level_; }
    int predictedScale() const { return scale_; }
    // The judged frame time at each level measured so far (0: not measured).
    const std::vector<float>& measured() const { return measured_; }

    // One frame's work time; true when level() changed (set it before the next frame).
    bool frame(float workMs);

private:
    void judge();

    ProbeTuning tuning_;
    float aim_;
    int level_, count_;
    bool done_ = false, wentUp_ = false, wentDown_ = false;
    int settle_;
    int scale_ = 100;
    std::vector<float> samples_, measured_;
};

}  // namespace ash::render
