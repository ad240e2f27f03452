// The spawner in a scene: hides and places the books and keys once, replays a seed, reports a
// house without spawn points; RandomizedOP's draw and its short list.
#include "CoreFixture.h"
#include "Scripts/RandomizedOP.h"
#include "Scripts/RandomizedObjectSpawner.h"

#include <ash/log/Log.h>

#include <gtest/gtest.h>

#include <set>

using ashgrove::RandomizedOP;
using ashgrove::SmartObjectSpawner;

namespace {

struct SpawnKit {
    coretest::Bench b;
    SmartObjectSpawner* sp{};
    std::vector<ash::SceneObject*> books, keys, points;

    void build(std::uint64_t seed, int nPoints = 40) {
        b.rt.random().reseed(seed);
        ash::Scene& s = b.scene();
        ash::Scene::Batch batch(s);
        sp = &s.create("Spawner").addComponent<SmartObjectSpawner>();
        for (int i = 0; i < nPoints; ++i) {
            auto& p = s.create("SP" + std::to_string(i));
            p.transform().setPosition({float(i % 8) * 7, i < 8 ? -1.0f : 0.0f, float(i / 8) * 7});
            if (i % 5 == 0) p.setTag("locked");
            sp->spawnPoints.emplace_back(&p.transform());
            points.push_back(&p);
        }
        for (int i = 0; i < 3; ++i) {
            auto& o = s.create("Book" + std::to_string(i));
            o.setTag("book");
            o.transform().setPosition({-50, 0, 0});
            sp->bookObjects.emplace_back(&o);
            books.push_back(&o);
        }
        for (int i = 0; i < 2; ++i) {
            auto& o = s.create("Key" + std::to_string(i));
            o.setTag("doorKey");
            o.transform().setPosition({-60, 0, 0});
            sp->keyObjects.emplace_back(&o);
            keys.push_back(&o);
        }
    }
    std::vector<ash::Vec3> positions() const {
        std::vector<ash::Vec3> out;
        for (auto* o : books) out.push_back(o->transform().position());
        for (auto* o : keys) out.push_back(o->transform().position());
        return out;
    }
};

struct Spawn : ::testing::Test, SpawnKit {};

TEST_F(Spawn, PlacesEveryObjectOnceAtItsResult) {
    build(42);
    b.frames(1);
    ASSERT_EQ(sp->results().size(), 5u);
    std::set<int> used;
    std::vector<ash::SceneObject*> all = books;
    all.insert(all.end(), keys.begin(), keys.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& r = sp->results()[i];
        ASSERT_GE(r.spawn, 0) << all[i]->name();
        EXPECT_TRUE(all[i]->activeSelf());
        EXPECT_LT(glm::distance(all[i]->transform().position(), r.position), 1e-4f);
        EXPECT_TRUE(used.insert(r.spawn).second) << "two objects on one point";
        EXPECT_LE(std::abs(all[i]->transform().position().x - points[std::size_t(r.spawn)]->transform().position().x), 0.2f + 1e-4f);
    }
    const auto first = positions();
    b.frames(5);
    EXPECT_EQ(positions(), first) << "placed once, never again";
}

TEST(SpawnReplay, TwoRunsWithOneSeedMatch) {
    auto runOnce = [](std::uint64_t seed) {
        SpawnKit f;
        f.build(seed);
        f.b.frames(1);
        return f.positions();
    };
    EXPECT_EQ(runOnce(5), runOnce(5));
    EXPECT_NE(runOnce(5), runOnce(6));
}

TEST_F(Spawn, WithoutSpawnPointsEverythingIsHiddenAndReported) {
    build(1, 0);
    ash::log::Capture logs;
    b.frames(1);
    for (auto* o : books) EXPECT_FALSE(o->activeSelf());
    for (auto* o : keys) EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(logs.contains(ash::log::Level::Error,
                              "SmartObjectSpawner on 'Spawner': spawnPoints is empty; every book and key stays hidden"));
}

TEST_F(Spawn, ALeftOverBookIsPlacedAndLogged) {
    // Nine points for three books: the rules use them up after two placements.
    build(3, 0);
    for (int i = 0; i < 9; ++i) {
        auto& p = b.scene().create("Extra" + std::to_string(i));
        p.transform().setPosition({float(i) * 10, 0, 0});
        sp->spawnPoints.emplace_back(&p.transform());
    }
    sp->keyObjects.clear();
    keys.clear();
    ash::log::Capture logs;
    b.frames(1);
    for (auto* o : books) EXPECT_TRUE(o->activeSelf()) << o->name();
    int notes = 0;
    for (auto& e : logs.entries()) notes += e.text.find("free point farthest from the others") != std::string::npos;
    EXPECT_EQ(notes, 1);
}

struct OpCase {
    const char* name;
    int entries, startf;
    std::set<int> allowed;  // empty: nothing may be shown
};

class Alternatives : public ::testing::TestWithParam<OpCase> {};

TEST_P(Alternatives, ShowsOneEntryFromStartfOn) {
    const auto& c = GetParam();
    std::set<int> seen;
    coretest::Bench b;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        b.rt.setScene(std::make_unique<ash::Scene>(b.rt, "Scene"));
        b.rt.random().reseed(seed);
        ash::log::Capture logs;
        std::vector<ash::SceneObject*> ops;
        RandomizedOP* op{};
        {
            ash::Scene::Batch batch(b.scene());
            op = &b.scene().create("Alternatives").addComponent<RandomizedOP>();
            op->Startf = c.startf;
            for (int i = 0; i < c.entries; ++i) {
                auto& o = b.scene().create("Op" + std::to_string(i));
                o.setActive(false);
                op->Ops.emplace_back(&o);
                ops.push_back(&o);
            }
        }
        b.frames(1);
        int shown = 0;
        for (int i = 0; i < c.entries; ++i)
            if (ops[std::size_t(i)]->activeSelf()) {
                ++shown;
                seen.insert(i);
            }
        if (c.allowed.empty()) {
            EXPECT_EQ(shown, 0);
            EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
        } else {
            EXPECT_EQ(shown, 1);
        }
    }
    EXPECT_EQ(seen, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(RandomizedOP, Alternatives,
                         ::testing::Values(OpCase{"ThreeFromOne", 3, 1, {1, 2}}, OpCase{"TwoFromZero", 2, 0, {0, 1}},
                                           OpCase{"OneFromOneShowsNothing", 1, 1, {}},
                                           OpCase{"EmptyShowsNothing", 0, 1, {}},
                                           OpCase{"NegativeStartShowsNothing", 2, -1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
