// Log levels: what the chosen level lets through to sinks and to the run's log file, while
// captures keep everything; and the file itself: rotation, its size cap, unsafe places.
#include <ash/log/Log.h>

#include <gtest/gtest.h>

#include "ScratchDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using ash::log::Level;

namespace {

// Puts the level and echo back whatever a test does.
struct LevelGuard {
    Level saved = ash::log::level();
    LevelGuard() { ash::log::setEcho(false); }
    ~LevelGuard() { ash::log::setLevel(saved); }
};

void writeOneOfEach() {
    ash::log::error("e");
    ash::log::warning("w");
    ash::log::info("i");
    ash::log::debug("d");
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LogLevel, NamesReadBackAndUnknownNamesAreRefused) {
    for (Level l : {Level::Error, Level::Warning, Level::Info, Level::Debug})
        EXPECT_EQ(ash::log::levelFromName(ash::log::levelName(l)), l);
    EXPECT_FALSE(ash::log::levelFromName("verbose"));
    EXPECT_FALSE(ash::log::levelFromName("Info"));  // the option's values are lower case
    EXPECT_FALSE(ash::log::levelFromName(""));
}

TEST(LogLevel, SinksSeeWhatTheLevelLetsThroughCapturesSeeAll) {
    LevelGuard guard;
    struct Case {
        Level level;
        std::string seen;
    };
    for (const Case& c : std::vector<Case>{{Level::Error, "e"}, {Level::Warning, "ew"}, {Level::Info, "ewi"}, {Level::Debug, "ewid"}}) {
        ash::log::setLevel(c.level);
        std::string seen;
        const int id = ash::log::addSink([&](const ash::log::Entry& e) { seen += e.text; });
        ash::log::Capture all;
        writeOneOfEach();
        ash::log::removeSink(id);
        EXPECT_EQ(seen, c.seen) << ash::log::levelName(c.level);
        // Reports and tests read captures: they keep every level.
        ASSERT_EQ(all.entries().size(), 4u);
        EXPECT_EQ(all.count(Level::Debug), 1);
        EXPECT_EQ(all.count(Level::Warning), 1);
    }
}

TEST(LogFile, KeepsWhatTheLevelLetsThroughAndThePreviousRunBeside) {
    LevelGuard guard;
    const fs::path d = ash::test::scratchDir("log-rotate");
    const std::string path = (d / "ashgrove.log").string();
    ash::log::setLevel(Level::Info);
    {
        ash::log::FileLog file(path);
        ASSERT_TRUE(file.ok());
        writeOneOfEach();
    }
    EXPECT_EQ(slurp(path), "error: e\nwarning: w\ninfo: i\n");
    ash::log::setLevel(Level::Debug);
    {
        ash::log::FileLog file(path);
        ash::log::debug("second run");
    }
    EXPECT_EQ(slurp(path), "debug: second run\n");
    EXPECT_EQ(slurp(path + ".1"), "error: e\nwarning: w\ninfo: i\n");
    // After the file goes, nothing more is written to it.
    ash::log::info("after");
    EXPECT_EQ(slurp(path), "debug: second run\n");
}

TEST(LogFile, StopsAtItsSizeWithALineThatSaysSo) {
    LevelGuard guard;
    const fs::path d = ash::test::scratchDir("log-cap");
    const std::string path = (d / "ashgrove.log").string();
    {
        ash::log::FileLog file(path, 200);
        for (int i = 0; i < 100; ++i) ash::log::info("line " + std::to_string(i));
    }
    const std::string text = slurp(path);
    EXPECT_LE(text.size(), 200u + 80u);  // the cap and the one closing line
    EXPECT_NE(text.find("info: line 0\n"), std::string::npos);
    EXPECT_EQ(text.find("line 99"), std::string::npos);
    EXPECT_NE(text.find("the log stops here"), std::string::npos);
}

TEST(LogFile, RefusesALinkOrAFifoAndTheGameGoesOn) {
    LevelGuard guard;
    const fs::path d = ash::test::scratchDir("log-unsafe");
    const fs::path target = d / "precious.txt";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, d / "link.log");
    ASSERT_EQ(::mkfifo((d / "fifo.log").c_str(), 0600), 0);
    for (const char* name : {"link.log", "fifo.log"}) {
        ash::log::Capture logs;
        ash::log::FileLog file((d / name).string());
        EXPECT_FALSE(file.ok()) << name;
        EXPECT_EQ(logs.count(Level::Warning), 1) << name;
        ash::log::info("not for the file");
    }
    EXPECT_EQ(slurp(target), "keep me");
    EXPECT_TRUE(fs::is_symlink(d / "link.log"));  // not rotated away either
    EXPECT_TRUE(fs::is_fifo(d / "fifo.log"));
}

}  // namespace
