// The first-run quality pick against machines of different speeds: each case gives the frame
// time of every level at full scale; the probe sets levels, is fed their frames, and picks.
#include <ash/render/Quality.h>
#include <ash/render/QualityProbe.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace ash::render;

namespace {

struct ProbeCase {
    std::string name;
    float budget;
    std::array<float, 6> levelMs;  // a frame at each level, full scale
    int spikeEvery;                // every n-th frame takes four times as long (0: none)
    int level;                     // picked
    int scale;                     // predicted
    std::vector<int> measured;     // the levels it measured
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

struct Machines : ::testing::TestWithParam<ProbeCase> {};

TEST_P(Machines, PicksTheLevelThatHoldsTheBudget) {
    const ProbeCase& c = GetParam();
    QualityProbe probe(c.budget, Quality::kDefault, Quality::count());
    ASSERT_EQ(probe.level(), Quality::kDefault);
    int frames = 0, changes = 0;
    for (; !probe.done() && frames < 10000; ++frames) {
        float ms = c.levelMs[std::size_t(probe.level())];
        if (c.spikeEvery && frames % c.spikeEvery == 0) ms *= 4;
        changes += probe.frame(ms);
    }
    ASSERT_TRUE(probe.done());
    EXPECT_EQ(probe.pickedLevel(), c.level);
    EXPECT_EQ(probe.predictedScale(), c.scale);
    std::vector<int> measured;
    for (int l = 0; l < Quality::count(); ++l)
        if (probe.measured()[std::size_t(l)] > 0) measured.push_back(l);
    EXPECT_EQ(measured, c.measured);
    // A few seconds at most: settling and sampling at each level measured.
    const ProbeTuning t;
    EXPECT_LE(frames, int(c.measured.size()) * (t.settleFrames + t.sampleFrames));
    EXPECT_LE(changes, int(c.measured.size()));
}

constexpr float k60 = 1000.0f / 60.0f, k30 = 1000.0f / 30.0f;

INSTANTIATE_TEST_SUITE_P(
    FirstRun, Machines,
    ::testing::Values(
        ProbeCase{"fast: one level up, no further", k60, {1, 2, 3, 6, 8, 9}, 0, 4, 100, {3, 4}},
        ProbeCase{"the level above fails: back to the default", k60, {1, 2, 3, 6, 30, 60}, 0, 3, 100, {3, 4}},
        ProbeCase{"holds the default at full scale", k60, {3, 4, 6, 10, 20, 40}, 0, 3, 100, {3}},
        ProbeCase{"holds the default with the automatic scale", k60, {5, 8, 12, 20, 40, 80}, 0, 3, 85, {3}},
        ProbeCase{"too slow for the default: a level down", k60, {8, 14, 25, 40, 80, 160}, 0, 2, 75, {2, 3}},
        ProbeCase{"two levels down", k60, {10, 16, 40, 60, 120, 240}, 0, 1, 95, {1, 2, 3}},
        ProbeCase{"the slowest: level 0 at the floor", k60, {200, 200, 200, 200, 200, 200}, 0, 0, 50, {0, 1, 2, 3}},
        ProbeCase{"rare hitches do not count", k60, {3, 4, 6, 12, 30, 60}, 25, 3, 100, {3}},
        ProbeCase{"frequent slow frames do", k60, {3, 4, 6, 12, 30, 60}, 5, 2, 75, {2, 3}},
        ProbeCase{"a 30 fps budget holds what a 60 fps one does not", k30, {5, 8, 12, 28, 60, 120}, 0, 3, 100, {3}}));

TEST(QualityProbe, IgnoresUnusableTimesAndNeedsABudget) {
    QualityProbe probe(k60, 3, 6);
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(probe.frame(i % 2 ? -1.0f : std::nanf("")));
    EXPECT_FALSE(probe.done());
    QualityProbe none(0, 3, 6);
    EXPECT_TRUE(none.done());
    EXPECT_EQ(none.pickedLevel(), 3);
}

}  // namespace
