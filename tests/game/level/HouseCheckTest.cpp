// The placement check's judgement on a small house built in code: three rooms in a row, the
// player in the middle one, a locked door to each side.
#include "CoreFixture.h"
#include "Level/HouseCheck.h"

#include <ash/nav/Nav.h>
#include <ash/nav/NavDoor.h>

#include <gtest/gtest.h>

using ashgrove::check::HouseCheck;
using ashgrove::placement::Result;

namespace {

// West room x < -3, middle -3..3 (the player at the origin), east room x > 3; doorways at z = 0.
struct ThreeRooms {
    coretest::Bench b;
    HouseCheck hc;
    enum Point { West, Middle, Middle2, East, Off };

    ThreeRooms(int books, int keys, bool lockWest = true, bool lockEast = true) {
        ash::nav::install(b.rt);
        ash::Scene& s = b.scene();
        auto box = [&](ash::Vec3 lo, ash::Vec3 hi) {
            auto& o = s.create("Box");
            o.setStatic(true);
            o.transform().setPosition((lo + hi) * 0.5f);
            o.addComponent<ash::BoxShape>().size = hi - lo;
        };
        box({-10, -0.5f, -5}, {10, 0, 5});
        for (float x : {-3.0f, 3.0f}) {
            box({x - 0.1f, 0, -5}, {x + 0.1f, 3, -0.6f});
            box({x - 0.1f, 0, 0.6f}, {x + 0.1f, 3, 5});
            box({x - 0.1f, 2.1f, -0.6f}, {x + 0.1f, 3, 0.6f});
            auto& d = s.create(x < 0 ? "WestDoor" : "EastDoor");
            d.transform().setPositionAndRotation({x, 0, 0}, ash::eulerDegrees({0, 90, 0}));
            d.addComponent<ash::NavDoor>().isLocked = x < 0 ? lockWest : lockEast;
        }
        s.create("Player");
        auto& sp = s.create("Spawner").addComponent<ashgrove::SmartObjectSpawner>();
        for (ash::Vec3 p : {ash::Vec3(-6, 0, 2), ash::Vec3(0, 0, 2), ash::Vec3(1, 0, -3), ash::Vec3(6, 0, -2),
                            ash::Vec3(0, 0, 12)}) {
            auto& o = s.create("P");
            o.transform().setPosition(p);
            sp.spawnPoints.emplace_back(&o.transform());
        }
        for (int i = 0; i < books; ++i) sp.bookObjects.emplace_back(&s.create("Book" + std::to_string(i + 1)));
        for (int i = 0; i < keys; ++i) sp.keyObjects.emplace_back(&s.create("Key" + std::to_string(i + 1)));
        std::string error;
        EXPECT_TRUE(hc.prepare(s, error)) << error;
    }
};

struct JudgeCase {
    const char* name;
    std::vector<int> books, keys;  // spawn point of each (-1 hidden)
    bool lockWest = true, lockEast = true;
    int booksPlaced, keysPlaced, unreachable, lockedAway;
};

class Judge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Judge, Finds) {
    const auto& c = GetParam();
    ThreeRooms house(int(c.books.size()), int(c.keys.size()), c.lockWest, c.lockEast);
    std::vector<Result> placed;
    for (int p : c.books) placed.push_back({p, {}, {}, 0, false, false});
    for (int p : c.keys) placed.push_back({p, {}, {}, 0, true, false});
    const auto r = house.hc.judge(placed);
    EXPECT_EQ(r.booksPlaced, c.booksPlaced);
    EXPECT_EQ(r.keysPlaced, c.keysPlaced);
    EXPECT_EQ(r.unreachable, c.unreachable);
    EXPECT_EQ(r.lockedAwayBooks, c.lockedAway);
    EXPECT_EQ(r.winnable(), c.booksPlaced == int(c.books.size()) && c.keysPlaced == int(c.keys.size()) &&
                                c.unreachable == 0 && c.lockedAway == 0);
}

using P = ThreeRooms::Point;
INSTANTIATE_TEST_SUITE_P(
    HouseCheck, Judge,
    ::testing::Values(
        JudgeCase{"AllInTheStartRoom", {P::Middle}, {P::Middle2}, true, true, 1, 1, 0, 0},
        // One key, two locked doors, the book east: spending the key on the west door strands it.
        JudgeCase{"OneKeyCanBeSpentOnTheWrongDoor", {P::East}, {P::Middle}, true, true, 1, 1, 0, 1},
        JudgeCase{"TwoKeysOpenBothDoors", {P::East}, {P::Middle, P::Middle2}, true, true, 1, 2, 0, 0},
        JudgeCase{"OnlyTheBooksDoorIsLocked", {P::East}, {P::Middle}, false, true, 1, 1, 0, 0},
        // The key behind the west door and no other: neither it nor the east book can be had.
        JudgeCase{"KeyBehindItsOwnDoor", {P::East}, {P::West}, true, true, 1, 1, 2, 0},
        // The key west behind an open door opens the east one.
        JudgeCase{"KeyThroughAnOpenDoor", {P::East}, {P::West}, false, true, 1, 1, 0, 0},
        JudgeCase{"AHiddenBookIsNotPlaced", {-1}, {P::Middle}, true, true, 0, 1, 0, 0},
        JudgeCase{"APointOffTheMeshIsUnreachable", {P::Off}, {}, true, true, 1, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HouseCheck, ListsTheLockedDoorsAndTheLostPoints) {
    ThreeRooms house(1, 1);
    EXPECT_EQ(house.hc.lockedDoorCount(), 2);
    EXPECT_EQ(house.hc.unreachablePoints(), std::vector<std::string>{"P"});  // the one off the mesh
    const auto s = house.hc.runMany(1, 50, 3);
    EXPECT_EQ(s.seeds, 50);
    EXPECT_LE(int(s.worst.size()), 3);
    for (std::size_t i = 1; i < s.worst.size(); ++i) EXPECT_GE(s.worst[i - 1].problems(), s.worst[i].problems());
}

}  // namespace
