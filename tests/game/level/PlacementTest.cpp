// The placement rules on small point sets with a seeded source: neighbour blocking, the six
// next-nearest, key distance, low points and their chance, the book weights, the fall-back.
#include "Scripts/RandomizedObjectSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ashgrove::placement;

namespace {

std::vector<Point> line(int n, float spacing, float y = 0) {
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) p.push_back({{i * spacing, y, 0}, false});
    return p;
}

std::vector<Result> run(const std::vector<Point>& pts, int books, int keys, Settings s, std::uint64_t seed) {
    ash::Random rng(seed);
    return place(pts, books, keys, s, rng);
}

int placed(const std::vector<Result>& r) {
    int n = 0;
    for (auto& x : r) n += x.spawn >= 0;
    return n;
}

Settings exact() {
    Settings s;
    s.positionOffsetRange = 0;
    return s;
}

}  // namespace

// Every property below must hold for every seed; each case names the rule it shows.
struct RuleCase {
    std::string name;
    std::vector<Point> points;
    int books, keys;
    Settings settings;
    std::function<void(const std::vector<Point>&, const std::vector<Result>&)> check;
};

class PlacementRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PlacementRules, HoldForEverySeed) {
    const auto& c = GetParam();
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        c.check(c.points, run(c.points, c.books, c.keys, c.settings, seed));
        if (::testing::Test::HasFailure()) return;
    }
}

namespace {

std::vector<RuleCase> ruleCases() {
    std::vector<RuleCase> cases;
    {
        // A and B exactly a radius apart, seven far points 10 m apart. When the first book takes
        // A (or B) the other is its neighbour and the six nearest far points go too: the rules
        // place one more book and the third needs the fall-back.
        std::vector<Point> pts{{{0, 0, 0}}, {{0, 0, 6}}};
        for (int k = 0; k < 7; ++k) pts.push_back({{100 + 10.0f * k, 0, 0}});
        cases.push_back({"PointExactlyAtTheRadiusIsBlocked", pts, 3, 0, exact(), [](auto& p, auto& r) {
                             (void)p;
                             int first = -1, byRules = 0;
                             for (auto& x : r) {
                                 if (x.order == 0) first = x.spawn;
                                 byRules += x.order >= 0;
                             }
                             if (first == 0 || first == 1) {
                                 EXPECT_EQ(byRules, 2);
                                 for (auto& x : r)
                                     if (x.order == 1) { EXPECT_EQ(x.spawn, 8); }
                             }
                         }});
    }
    {
        // Eight points 10 m apart on a line: a placement uses its point and the six nearest
        // others, so the second book can only take the one point farthest from the first.
        cases.push_back({"SixNextNearestAreUsedUp", line(8, 10), 2, 0, exact(), [](auto& p, auto& r) {
                             (void)p;
                             ASSERT_EQ(placed(r), 2);
                             ASSERT_FALSE(r[0].fallback);
                             ASSERT_FALSE(r[1].fallback);
                             const Result& first = r[0].order == 0 ? r[0] : r[1];
                             const Result& second = r[0].order == 0 ? r[1] : r[0];
                             EXPECT_EQ(second.spawn, first.spawn <= 3 ? 7 : 0) << first.spawn;
                         }});
    }
    {
        // Forty points 1 m apart, no neighbour radius: keys still keep 10 m from each other.
        Settings s = exact();
        s.neighborRadius = 0;
        s.minKeyDistance = 10;
        cases.push_back({"KeysKeepTheirDistance", line(40, 1), 0, 3, s, [](auto& p, auto& r) {
                             (void)p;
                             for (std::size_t i = 0; i < r.size(); ++i)
                                 for (std::size_t j = i + 1; j < r.size(); ++j)
                                     if (r[i].spawn >= 0 && r[j].spawn >= 0) {
                                         EXPECT_GE(glm::distance(r[i].position, r[j].position), 10.0f);
                                     }
                         }});
    }
    {
        // Half the points low (one at exactly -0.2, which counts as high); chance 0.
        std::vector<Point> pts;
        for (int i = 0; i < 30; ++i) pts.push_back({{i * 7.0f, i % 2 ? -1.0f : 0.0f, 0}});
        pts[3].position.y = kLowHeight;
        Settings s = exact();
        s.keyLockedChance = 0;
        cases.push_back({"NoKeyOnALowPointWithChanceZero", pts, 0, 3, s, [](auto& p, auto& r) {
                             for (auto& x : r)
                                 if (x.spawn >= 0) { EXPECT_GE(p[std::size_t(x.spawn)].position.y, kLowHeight); }
                         }});
    }
    {
        // Positions never leave the offset square around their point, and keep its height.
        Settings s;
        s.positionOffsetRange = 0.5f;
        cases.push_back({"ShiftsStayInTheirSquare", line(30, 7), 2, 2, s, [](auto& p, auto& r) {
                             for (auto& x : r) {
                                 if (x.spawn < 0 || x.fallback) continue;
                                 ash::Vec3 d = x.position - p[std::size_t(x.spawn)].position;
                                 EXPECT_LE(std::abs(d.x), 0.5f);
                                 EXPECT_LE(std::abs(d.z), 0.5f);
                                 EXPECT_EQ(d.y, 0.0f);
                                 if (x.key) {
                                     for (float a : {x.eulerDegrees.x, x.eulerDegrees.y, x.eulerDegrees.z}) {
                                         EXPECT_GE(a, -45.0f);
                                         EXPECT_LE(a, 45.0f);
                                     }
                                 } else {
                                     EXPECT_EQ(x.eulerDegrees.x, 0.0f);
                                     EXPECT_EQ(x.eulerDegrees.z, 0.0f);
                                 }
                             }
                         }});
    }
    {
        // Eight points for three books: the third is left over and goes to the free point
        // farthest from the two placed, never onto one of theirs.
        cases.push_back({"LeftOverBookGoesToTheFarthestFreePoint", line(8, 10), 3, 0, exact(), [](auto& p, auto& r) {
                             ASSERT_EQ(placed(r), 3);
                             int fb = -1;
                             for (int i = 0; i < 3; ++i)
                                 if (r[std::size_t(i)].fallback) fb = i;
                             ASSERT_GE(fb, 0);
                             auto score = [&](std::size_t pt) {
                                 float m = 1e9f;
                                 for (int i = 0; i < 3; ++i)
                                     if (i != fb) m = std::min(m, glm::distance(p[pt].position, r[std::size_t(i)].position));
                                 return m;
                             };
                             for (int i = 0; i < 3; ++i)
                                 if (i != fb) { EXPECT_NE(r[std::size_t(i)].spawn, r[std::size_t(fb)].spawn); }
                             for (std::size_t pt = 0; pt < p.size(); ++pt) {
                                 bool taken = false;
                                 for (int i = 0; i < 3; ++i)
                                     if (i != fb && r[std::size_t(i)].spawn == int(pt)) taken = true;
                                 if (!taken) { EXPECT_LE(score(pt), score(std::size_t(r[std::size_t(fb)].spawn))); }
                             }
                             EXPECT_EQ(r[std::size_t(fb)].position, p[std::size_t(r[std::size_t(fb)].spawn)].position);
                         }});
    }
    {
        // A single point: one object is placed there, the rest have nowhere to go.
        cases.push_back({"SinglePointPlacesOneObject", std::vector<Point>{{{2, 0, 3}}}, 2, 1, Settings{}, [](auto& p, auto& r) {
                             ASSERT_EQ(placed(r), 1);
                             for (auto& x : r)
                                 if (x.spawn >= 0) {
                                     EXPECT_EQ(x.spawn, 0);
                                     EXPECT_LE(glm::distance(x.position, p[0].position), 0.3f);
                                 }
                         }});
    }
    {
        // Ten points half a metre apart and keys that must be 100 m apart: the second key finds
        // no point and stays hidden; it is not moved by the books' fall-back.
        Settings s = exact();
        s.neighborRadius = 0;
        s.minKeyDistance = 100;
        cases.push_back({"KeyWithNoAcceptablePointStaysHidden", line(10, 0.5f), 0, 2, s, [](auto& p, auto& r) {
                             (void)p;
                             EXPECT_EQ(placed(r), 1);
                             for (auto& x : r) EXPECT_FALSE(x.fallback);
                         }});
    }
    {
        // No points at all: nothing is placed, nothing falls back.
        cases.push_back({"NoPointsPlaceNothing", {}, 3, 2, Settings{}, [](auto& p, auto& r) {
                             (void)p;
                             EXPECT_EQ(r.size(), 5u);
                             EXPECT_EQ(placed(r), 0);
                         }});
    }
    return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Placement, PlacementRules, ::testing::ValuesIn(ruleCases()),
                         [](const auto& info) { return info.param.name; });

TEST(Placement, KeysTakeLowPointsOnlyByChance) {
    // Low and high points alternate; the share of keys on low points follows the chance.
    std::vector<Point> pts;
    for (int i = 0; i < 30; ++i) pts.push_back({{i * 7.0f, i % 2 ? -1.0f : 0.0f, 0}});
    auto lowShare = [&](float chance) {
        Settings s = exact();
        s.keyLockedChance = chance;
        int low = 0, all = 0;
        for (std::uint64_t seed = 1; seed <= 400; ++seed)
            for (auto& x : run(pts, 0, 1, s, seed)) {
                ++all;
                low += pts[std::size_t(x.spawn)].position.y < kLowHeight;
            }
        return float(low) / float(all);
    };
    EXPECT_EQ(lowShare(0), 0.0f);
    EXPECT_NEAR(lowShare(1), 0.5f, 0.08f);    // height makes no difference
    EXPECT_NEAR(lowShare(0.5f), 1.0f / 3, 0.08f);  // low ones pass half the time
}

TEST(Placement, BooksFavourLockedPointsByTheirWeight) {
    // Two points, the first tagged "locked": a book takes it 1.3 / 2.3 of the time.
    auto share = [](bool lockA, bool lockB) {
        std::vector<Point> pts{{{0, 0, 0}, lockA}, {{50, 0, 0}, lockB}};
        ash::Random rng(7);
        int a = 0;
        std::vector<int> all{0, 1};
        for (int i = 0; i < 20000; ++i) a += selectWeighted(pts, all, 1.3f, rng) == 0;
        return a / 20000.0f;
    };
    EXPECT_NEAR(share(true, false), 1.3f / 2.3f, 0.015f);
    EXPECT_NEAR(share(true, true), 0.5f, 0.015f);
    EXPECT_NEAR(share(false, false), 0.5f, 0.015f);
}

TEST(Placement, TheSameSeedPlacesTheSameHouse) {
    std::vector<Point> pts;
    for (int i = 0; i < 60; ++i) pts.push_back({{float(i % 10) * 3, float(i / 30) * -1.0f, float(i / 10) * 3}, i % 7 == 0});
    auto a = run(pts, 8, 3, Settings{}, 1234);
    auto b = run(pts, 8, 3, Settings{}, 1234);
    auto c = run(pts, 8, 3, Settings{}, 1235);
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].spawn, b[i].spawn);
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].eulerDegrees, b[i].eulerDegrees);
        differs |= a[i].position != c[i].position;
    }
    EXPECT_TRUE(differs);
}
