// What a run sets survives its end: the executable writes the store when its frames are over,
// the window closes or it is asked to stop, without the menu's or the pause screen's own writes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int run(const std::string& command) {
    const int st = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("ashgrove-exit-" + std::to_string(::getpid())) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    // Paused, the house stores the pause screen's sensitivity every frame; only the exit writes it.
    std::ofstream(d / "pause.txt") << "0.1 tap Escape\n";
    return d;
}

const std::string kExe = ASHGROVE_EXE;

TEST(Exit, TheEndOfTheRunWritesWhatWasSet) {
    fs::path d = freshDir("frames");
    const std::string args = " --headless --scene Scene --frames 30 --input " + (d / "pause.txt").string() +
                             " --data-dir " + d.string();
    ASSERT_EQ(run(kExe + args), 0);
    EXPECT_NE(slurp(d / "prefs.json").find("\"Sen\": 3.5"), std::string::npos) << slurp(d / "prefs.json");
}

TEST(Exit, AStopSignalWritesWhatWasSet) {
    fs::path d = freshDir("signal");
    const std::string args = " --headless --scene Scene --frames 100000000 --input " + (d / "pause.txt").string() +
                             " --data-dir " + d.string();
    // timeout sends SIGTERM after a second: far into the run, long after the pause.
    EXPECT_EQ(run("timeout -s TERM 1 " + kExe + args), 124);
    EXPECT_NE(slurp(d / "prefs.json").find("\"Sen\": 3.5"), std::string::npos) << slurp(d / "prefs.json");
}

TEST(Exit, AStoreNobodyChangedIsLeftAsItIs) {
    fs::path d = freshDir("untouched");
    std::ofstream(d / "prefs.json") << "{\"Mom\": ";  // damaged: kept for whoever looks
    ASSERT_EQ(run(kExe + " --headless --scene Sample --frames 3 --data-dir " + d.string()), 0);
    EXPECT_EQ(slurp(d / "prefs.json"), "{\"Mom\": ");
}

}  // namespace
