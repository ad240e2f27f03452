// placement-check: replays the house's random placement of books and keys for many seeds and
// tells whether every run can be won (docs/house.md, "Random placement").
//
//   placement-check [--scene Scene] [--seeds 10000] [--first 1] [--worst 5] [--out seeds.jsonl]
//
// Exit status: 0 when every seed is winnable, 1 when some is not, 2 when the scene cannot be
// checked.
#include "Level/HouseCheck.h"
#include "Modules.h"

#include <ash/log/Log.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

using namespace ashgrove;

namespace {

// Loads one scene without a window and tests the random placement in it for a run of consecutive
// seeds. HouseCheck first prepares itself from the loaded scene, then runMany plays through the
// seeds and returns the totals and the worst reports. One JSON form serves both outputs: the lines
// of the --out file and the "worst:" lines on the console. Preparation must succeed before any
// seed is run, and the exit status follows from the totals.
std::string toJson(const check::SeedReport& r) {
    nlohmann::json j;
    j["seed"] = r.seed;
    j["books"] = {{"placed", r.booksPlaced}, {"of", r.booksWanted}};
    j["keys"] = {{"placed", r.keysPlaced}, {"of", r.keysWanted}};
    j["unreachable"] = r.unreachable;
    j["lockedAwayBooks"] = r.lockedAwayBooks;
    j["winnable"] = r.winnable();
    // The reference points into j itself, so the objects pushed below land in the report without a
    // copy back.
    auto& objs = j["objects"] = nlohmann::json::array();
    for (const auto& o : r.objects) {
        nlohmann::json x{{"name", o.name}, {"key", o.key}};
        // A negative spawn index marks an object that got no point. It is written as hidden, and
        // its point, position and reachability are left out.
        if (o.spawn >= 0) {
            x["point"] = o.point;
            x["position"] = {o.position.x, o.position.y, o.position.z};
            x["reachable"] = o.reachable;
            // Written only when true, so a reader must take a missing "fallback" as false.
            if (o.fallback) x["fallback"] = true;
        } else {
            x["hidden"] = true;
        }
        objs.push_back(std::move(x));
    }
    // dump() without an indent puts no line breaks in the text, which keeps the --out file at one
    // report per line.
    return j.dump();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Checks that every seed of the house's random placement can be won."};
    std::string sceneName = "Scene", outFile;
    int seeds = 10000, worst = 5;
    std::uint64_t first = 1;
    cli.add_option("--scene", sceneName, "Scene to check")->capture_default_str();
    // The lower bound of 1 keeps the last seed printed in the summary from falling below the
    // first.
    cli.add_option("--seeds", seeds, "How many seeds")->check(CLI::Range(1, 100000000))->capture_default_str();
    cli.add_option("--first", first, "First seed")->capture_default_str();
    cli.add_option("--worst", worst, "How many of the worst seeds to print")->check(CLI::Range(0, 1000))->capture_default_str();
    cli.add_option("--out", outFile, "Write every seed's report as one JSON line to this file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help also arrives here as a ParseError, with exit code 0; every real parse error is
        // folded into 1.
        return cli.exit(e) == 0 ? 0 : 1;
    }

    ash::log::setEcho(false);
    // With the echo off, this capture is what holds the load errors printed below, so it has to
    // exist before the modules and the scene are loaded.
    ash::log::Capture logs;
    ash::Runtime rt(std::make_unique<ash::Prefs>());
    installModules(rt, true);
    if (!rt.loadSceneNow(sceneName)) {
        for (auto& e : logs.entries())
            if (e.level == ash::log::Level::Error) std::fprintf(stderr, "placement-check: %s\n", e.text.c_str());
        std::fprintf(stderr, "placement-check: cannot load scene '%s'\n", sceneName.c_str());
        return 2;
    }
    // Started after the scene has loaded, so the reachability time covers prepare() alone.
    const auto t0 = std::chrono::steady_clock::now();
    check::HouseCheck hc;
    std::string error;
    if (!hc.prepare(rt.scene(), error)) {
        std::fprintf(stderr, "placement-check: %s\n", error.c_str());
        return 2;
    }
    const auto t1 = std::chrono::steady_clock::now();

    std::ofstream out;
    if (!outFile.empty()) {
        // Opening empties an existing file. It happens after prepare(), so a scene that cannot be
        // checked leaves an earlier result untouched.
        out.open(outFile);
        if (!out) {
            std::fprintf(stderr, "placement-check: cannot write %s\n", outFile.c_str());
            return 2;
        }
    }
    std::function<void(const check::SeedReport&)> each;
    // Without --out the callback stays empty. It holds out by reference, so the stream must
    // outlive runMany; the writing counts towards the placement time.
    if (out.is_open()) each = [&](const check::SeedReport& r) { out << toJson(r) << "\n"; };
    const check::Summary s = hc.runMany(first, seeds, worst, each);
    const auto t2 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };

    std::cout << fmt::format("scene '{}': {} spawn points, {} locked doors", sceneName, hc.spawnPointCount(),
                             hc.lockedDoorCount());
    for (auto& d : hc.lockedDoorNames()) std::cout << " [" << d << "]";
    std::cout << "\n";
    const auto lost = hc.unreachablePoints();
    if (!lost.empty()) {
        std::cout << fmt::format("spawn points out of reach even with every door open ({}):", lost.size());
        for (auto& p : lost) std::cout << " " << p;
        std::cout << "\n";
    }
    // The range printed includes its last seed: --first 1 with --seeds 10000 gives 1 + 10000 - 1,
    // so 1..10000.
    std::cout << fmt::format("seeds {}..{}: {} winnable of {}; not all placed {}, something unreachable {}, "
                             "a book can be locked away {}, a left-over book on the fall-back point {}\n",
                             first, first + std::uint64_t(seeds) - 1, s.winnable, s.seeds, s.notAllPlaced,
                             s.withUnreachable, s.withLockAway, s.withFallback);
    std::cout << fmt::format("time: {:.0f} ms reachability, {:.0f} ms placements\n", ms(t0, t1), ms(t1, t2));
    for (const auto& r : s.worst) std::cout << "worst: " << toJson(r) << "\n";
    return s.winnable == s.seeds ? 0 : 1;
}
