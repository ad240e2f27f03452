// The player bot in the real game: from the menu into the house, through the input layer only.
#include "Modules.h"
#include "Run.h"
#include "Scripts/PrefKeys.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/prefs/Prefs.h>
#include <ash/scene/SceneFile.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace ashgrove;
namespace fs = std::filesystem;

namespace {

struct BotRun {
    ash::Runtime rt;
    std::unique_ptr<Run> run;
    std::string report;

    explicit BotRun(AppOptions o, bool enemies = true, bool extraLocks = false, bool invertLook = false) {
        ash::log::setEcho(false);
        installModules(rt, true);
        if (!enemies)
            for (const char* k : {"Mom", "Baby", "Thael", "Vorna"}) rt.prefs().setInt(k, 0);
        if (extraLocks) rt.prefs().setInt("ExtraLocks", 1);
        if (invertLook) ashgrove::PrefKeys::InvertY.write(rt.prefs(), 1);
        o.headless = true;
        run = std::make_unique<Run>(rt, o);
        EXPECT_TRUE(run->ok()) << run->message();
        run->runHeadless();
        EXPECT_TRUE(run->finish()) << run->message();
        report = ash::scene::report(rt.scene());
    }
    const PlayerBot::Summary& summary() const { return run->bot()->summary(); }
};

AppOptions botOptions(int seconds, std::uint64_t seed) {
    AppOptions o;
    o.scene = "Menu";
    o.autoplay = true;
    o.frames = seconds * 60;
    o.seed = seed;
    return o;
}

fs::path tempDir() {
    fs::path d = fs::temp_directory_path() / ("ashgrove-autoplay-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

}  // namespace

TEST(Autoplay, StartsAGameFromTheMenuAndWalksTheHouse) {
    BotRun r(botOptions(60, 3), false);
    const auto& s = r.summary();
    // Still in the house, or out through the exit with the eight books (the end scene).
    const std::string where = s.escaped ? "TrappScen" : "Scene";
    EXPECT_EQ(r.rt.scene().name(), where);
    EXPECT_EQ(s.housesEntered, 1);
    EXPECT_EQ(s.lastScene, where);
    if (s.escaped) {
        EXPECT_EQ(s.books, 8);
    }
    // A minute of play covers more than a room.
    EXPECT_GT(s.distance, 20.0);
    EXPECT_TRUE(s.deaths.empty());
}

TEST(Autoplay, ABotRunRecordsAsInputAndReplaysToTheSameState) {
    // The bot acts only through the input layer: its recording, replayed without it, gives the
    // same house.
    const fs::path rec = tempDir() / "bot.txt";
    AppOptions o = botOptions(30, 5);
    o.recordFile = rec.string();
    std::string played, playedScene;
    int playedFrames = 0;
    {
        // One game at a time: the singletons of a live house would refuse the second one's.
        BotRun first(o, false);
        played = first.report;
        playedScene = first.rt.scene().name();
        playedFrames = first.run->framesRun();  // the bot stops at an escape
    }

    AppOptions replay;
    replay.scene = "Menu";
    replay.frames = playedFrames;
    replay.seed = 5;
    replay.inputFile = rec.string();
    BotRun again(replay, false);
    EXPECT_EQ(again.rt.scene().name(), playedScene);
    // Every object and field the same (the log differs: the bot's look at the navigation mesh bakes it).
    auto a = nlohmann::json::parse(played), b = nlohmann::json::parse(again.report);
    EXPECT_EQ(b["objects"], a["objects"]);
    EXPECT_EQ(b["time"], a["time"]);
    fs::remove_all(rec.parent_path());
}

TEST(Autoplay, EscapesOnEverySeedWithTheEnemiesOff) {
    // The whole game, menu to end scene, on a few seeds: every book, the keys, the exit; the third
    // with the vertical look inverted (the bot must find out which way is up), the last with the
    // extra locks on (crowbar, both planks, master key).
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool locks = seed == 4, inverted = seed == 3;
        BotRun r(botOptions(6 * 60, seed), false, locks, inverted);
        const auto& s = r.summary();
        if (locks) {
            EXPECT_EQ(std::count(s.taken.begin(), s.taken.end(), "planka"), 2);
            EXPECT_NE(std::find(s.taken.begin(), s.taken.end(), "masterkey"), s.taken.end());
        }
        EXPECT_EQ(s.books, 8);
        EXPECT_TRUE(s.deaths.empty());
        EXPECT_GT(s.keys, 0);
        if (r.rt.scene().name() == "TrappScen") {
            EXPECT_TRUE(s.escaped);
            EXPECT_GT(s.escapeSeconds, 30.0);
            continue;
        }
        // Not out: only an end scene that does not exist yet excuses it (the exit asked for it).
        EXPECT_FALSE(r.rt.lastLoadError().empty()) << "stuck in " << r.rt.scene().name();
        EXPECT_FALSE(r.rt.loadSceneNow("TrappScen")) << "the end scene exists but the bot did not reach it";
    }
}

TEST(Autoplay, EscapesAtFourFramesASecondWithTheEnemiesOff) {
    // A slow machine's frames: a quarter of a second each, over a metre walked in one. The bot
    // must neither step past the distance a door is opened from nor walk to and fro over a
    // corner of its path.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AppOptions o = botOptions(0, seed);
        o.frameTime = 0.25f;
        o.frameTimeGiven = true;
        o.frames = 20 * 60 * 4;  // twenty minutes of game time
        BotRun r(o, false);
        const auto& s = r.summary();
        EXPECT_EQ(s.books, 8);
        EXPECT_TRUE(s.escaped) << s.books << " books, " << s.stuckSpots << " stuck spots, " << s.distance << " m walked";
        // To and fro over a corner walks the whole time at full speed without getting anywhere.
        EXPECT_LT(s.distance, 2000.0);
    }
}
