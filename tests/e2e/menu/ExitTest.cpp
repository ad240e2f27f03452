// What a run sets survives its end: the executable writes the store when its frames are over,
// the window closes or it is asked to stop, without the menu's or the pause screen's own writes.
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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
    fs::path d = ash::test::removedAtExit(fs::temp_directory_path() / ("ashgrove-exit-" + std::to_string(::getpid()))) / name;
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
    const fs::path log = d / "log.txt", pidFile = d / "pid";
    // A run that would go on for hours, in the background.
    const std::string args = " --headless --scene Scene --frames 100000000 --input " + (d / "pause.txt").string() +
                             " --data-dir " + d.string();
    ASSERT_EQ(std::system((kExe + args + " > " + log.string() + " 2>&1 & echo $! > " + pidFile.string()).c_str()), 0);
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    // Once the house has started (its first log lines), give the script's pause time to happen.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (slurp(log).empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    EXPECT_NE(::kill(pid, 0), 0) << "still running after SIGTERM";
    EXPECT_NE(slurp(d / "prefs.json").find("\"Sen\": 3.5"), std::string::npos) << slurp(d / "prefs.json");
}

TEST(Exit, AStoreNobodyChangedIsLeftAsItIs) {
    fs::path d = freshDir("untouched");
    std::ofstream(d / "prefs.json") << "{\"Mom\": ";  // damaged: kept for whoever looks
    ASSERT_EQ(run(kExe + " --headless --scene Sample --frames 3 --data-dir " + d.string()), 0);
    EXPECT_EQ(slurp(d / "prefs.json"), "{\"Mom\": ");
}

}  // namespace
