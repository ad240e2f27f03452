#pragma once
// The placement check: replays the house's random placement for many seeds and tells, for each,
// whether every book and key was placed, whether each can be reached on the navigation mesh from
// the player's start through the locked doors the keys found so far can open, and whether some
// order of spending keys can leave a book behind a door no key is left for.
//
// Reachability is worked out once per set of opened locked doors (few doors, so few sets); each
// seed then only replays the placement, so thousands of seeds take well under a second.
#include "Scripts/RandomizedObjectSpawner.h"

#include <ash/core/Core.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ashgrove::check {

struct ObjectReport {
    std::string name;
    bool key = false;
    int spawn = -1;          // spawn point index, -1 hidden for the run
    std::string point;       // the spawn point's object name
    ash::Vec3 position{0};
    bool fallback = false;   // a left-over book on the farthest free point
    bool reachable = false;  // with the doors the keys found can open, in the best order
};

struct SeedReport {
    std::uint64_t seed = 0;
    std::vector<ObjectReport> objects;
    int booksPlaced = 0, booksWanted = 0;
    int keysPlaced = 0, keysWanted = 0;
    int unreachable = 0;       // placed objects the player can never get to
    int lockedAwayBooks = 0;   // most books some order of opening doors leaves out of reach
    bool allPlaced() const { return booksPlaced == booksWanted && keysPlaced == keysWanted; }
    bool winnable() const { return allPlaced() && unreachable == 0 && lockedAwayBooks == 0; }
    // How bad a seed is, for ranking the worst.
    int problems() const { return (booksWanted - booksPlaced) + (keysWanted - keysPlaced) + unreachable + lockedAwayBooks; }
};

struct Summary {
    int seeds = 0, winnable = 0, notAllPlaced = 0, withUnreachable = 0, withLockAway = 0, withFallback = 0;
    std::vector<SeedReport> worst;  // the worst few, worst first
};

class HouseCheck {
public:
    // Reads the spawner, the player's start and the locked doors of a loaded scene and works out
    // which spawn points and doorways can be reached with which locked doors opened.
    bool prepare(ash::Scene& scene, std::string& error);

    SeedReport run(std::uint64_t seed) const;
    // Judges one placement (books first, then keys, as the spawner numbers them).
    SeedReport judge(const std::vector<placement::Result>& placed, std::uint64_t seed = 0) const;
    // Runs seeds first .. first + count - 1; `each` sees every report (may be empty).
    Summary runMany(std::uint64_t first, int count, int keepWorst = 5,
                    const std::function<void(const SeedReport&)>& each = {}) const;

    int spawnPointCount() const { return int(points_.size()); }
    int lockedDoorCount() const { return int(doors_.size()); }
    const std::vector<std::string>& lockedDoorNames() const { return doors_; }
    // Spawn points the player cannot reach even with every door open.
    std::vector<std::string> unreachablePoints() const;
    const placement::Settings& settings() const { return settings_; }

private:
    bool pointReachable(unsigned mask, int point) const { return reach_[mask][std::size_t(point)] != 0; }
    bool doorReachable(unsigned mask, int door) const { return doorReach_[mask][std::size_t(door)] != 0; }

    std::vector<placement::Point> points_;
    std::vector<std::string> pointNames_;
    std::vector<std::string> bookNames_, keyNames_;
    std::vector<std::string> doors_;
    placement::Settings settings_;
    std::vector<std::vector<char>> reach_;      // [open-door mask][spawn point]
    std::vector<std::vector<char>> doorReach_;  // [open-door mask][locked door]
};

}  // namespace ashgrove::check
