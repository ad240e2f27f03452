// The executable against a hostile command line and hostile paths: options out of range or empty,
// options that would do nothing, report and screenshot targets that are not files, a disk that
// fills up, an input FIFO nobody writes to, and the signals that end a run.
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string output;
};

// Through the shell, so a test can set a file-size limit or pipe input first.
Result shell(const std::string& command) {
    Result r{-1, {}};
    FILE* p = ::popen(("(" + command + ") 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

Result exe(const std::string& args) { return shell("timeout 30 " + std::string(ASHGROVE_EXE) + " " + args); }

class OutsideFiles : public ash::test::ScratchFolderTest {
protected:
    OutsideFiles() : ScratchFolderTest("ashgrove-outside") {}
};

// Bad values and options that do nothing in the mode exit 1 with a message naming the option.
TEST_F(OutsideFiles, OutOfRangeEmptyAndPointlessOptionsAreRefused) {
    const std::string run = "--headless --scene Sample --frames 2 ";
    const struct {
        std::string args, said;
    } cases[] = {
        {run + "--seed -1", "--seed"},
        {run + "--seed 18446744073709551616", "--seed"},
        {run + "--seed 1000000000000000000000000", "--seed"},
        {run + "--seed ''", "--seed"},
        {run + "--seed 12x", "--seed"},
        {run + "--seed ' 1'", "--seed"},
        {run + "--input ''", "--input: must not be empty"},
        {run + "--record ''", "--record: must not be empty"},
        {run + "--report ''", "--report: must not be empty"},
        {run + "--data-dir ''", "--data-dir: must not be empty"},
        {"--scene Sample --frames 2 --data-dir ''", "--data-dir: must not be empty"},
        {run + "--scene ''", "--scene: must not be empty"},
        {run + "--screenshot " + at("s.png"), "--screenshot needs a window"},
        {run + "--width 800", "--width needs a window"},
        {run + "--gles", "--gles needs a window"},
        {run + "--quality 2", "--quality needs a window"},
        {run + "--render-scale 50", "--render-scale needs a window"},
        {run + "--frame-rate 30", "--frame-rate needs a window"},
        {run + "--autoplay-deaths 2", "--autoplay-deaths needs --autoplay"},
        {run + "--timings", "--timings goes into the report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = exe(c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists(at("s.png")));
    // The largest seed is a seed.
    EXPECT_EQ(exe(run + "--seed 18446744073709551615").status, 0);
}

// A report is written whole beside its target and renamed; what is not a regular file is refused
// at once (a FIFO held the run at exit for good), and the old report survives a failure.
TEST_F(OutsideFiles, ReportsReplaceOnlyRegularFilesAndFailuresExit4) {
    const std::string run = "--headless --scene Sample --frames 2 --report ";
    ASSERT_EQ(::mkfifo(at("fifo.json").c_str(), 0600), 0);
    fs::create_directory(at("folder.json"));
    std::ofstream(at("theirs.txt")) << "not yours";
    fs::create_symlink(at("theirs.txt"), at("link.json"));
    const struct {
        const char* what;
        std::string target;
        int status;
    } cases[] = {
        {"a new file", at("new.json"), 0},
        {"a FIFO", at("fifo.json"), 4},
        {"a folder", at("folder.json"), 4},
        {"a link", at("link.json"), 4},
        {"a missing folder", at("none/r.json"), 4},
        {"a device", "/dev/null", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = exe(run + c.target);
        EXPECT_EQ(r.status, c.status) << r.output;
        if (c.status == 4) {
            EXPECT_NE(r.output.find("cannot write " + c.target), std::string::npos) << r.output;
        }
    }
    EXPECT_NE(get(at("new.json")).find("\"frame\": 2"), std::string::npos);
    EXPECT_EQ(get(at("theirs.txt")), "not yours");
    EXPECT_TRUE(fs::is_symlink(at("link.json")));

    // A full disk (a file-size limit, its signal ignored): exit 4, the old report stays whole, and
    // no temporary is left.
    std::ofstream(at("old.json")) << "{\"old\": true}\n";
    const auto r = shell("trap '' XFSZ; ulimit -f 1; timeout 30 " + std::string(ASHGROVE_EXE) + " " + run + at("old.json"));
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_EQ(get(at("old.json")), "{\"old\": true}\n");
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string().find("old.json."), std::string::npos) << e.path();
}

// Starts the game, waits, sends a signal, and gives its exit status (-1 if it did not end in time).
int signalled(const std::vector<std::string>& args, int sig, double after, double grace) {
    const pid_t pid = ::fork();
    if (pid < 0) return -2;
    if (pid == 0) {
        std::vector<char*> argv;
        std::string exe = ASHGROVE_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    // Only once the game catches the signal (its SigCgt mask says so), or the default action would
    // end it before it could show what it does; then a moment more to reach where it waits.
    const auto ready = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (bool caught = false; !caught && std::chrono::steady_clock::now() < ready;) {
        std::ifstream st("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(st, line);)
            if (line.rfind("SigCgt:", 0) == 0) caught = (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
        if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    ::kill(pid, sig);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(grace);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Every signal a terminal or a desktop sends to end a program ends a run cleanly: the frames
// stop and the report is written, as for SIGTERM.
TEST_F(OutsideFiles, HangUpQuitInterruptAndTerminateEndARunAndKeepItsReport) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string report = at("r" + std::to_string(sig) + ".json");
        const int status = signalled({"--headless", "--scene", "Sample", "--frames", "100000000", "--report", report}, sig, 0.2, 10);
        EXPECT_EQ(status, 0);
        EXPECT_NE(get(report).find("\"frame\""), std::string::npos);
    }
}

// An input FIFO nobody writes to holds the open; SIGTERM and SIGINT end the wait.
TEST_F(OutsideFiles, AStopSignalEndsAnOpenBlockedOnAnInputFifo) {
    ASSERT_EQ(::mkfifo(at("in.fifo").c_str(), 0600), 0);
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const int status = signalled({"--headless", "--scene", "Sample", "--frames", "2", "--input", at("in.fifo")}, sig, 0.3, 10);
        EXPECT_EQ(status, 2);
    }
}

}  // namespace

namespace {

// A picture goes the way of the report: whole beside its target, never into a FIFO or through a
// link, and a failure exits 4. Opens the software GL driver: a screenshot test.
TEST_F(OutsideFiles, ScreenshotTargetsThatAreNotFilesAreRefusedWith4) {
    ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0600), 0);
    std::ofstream(at("theirs.txt")) << "not yours";
    fs::create_symlink(at("theirs.txt"), at("link.png"));
    const struct {
        const char* what;
        std::string target;
        int status;
    } cases[] = {{"a new file", at("new.png"), 0}, {"a FIFO", at("fifo.png"), 4}, {"a link", at("link.png"), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = shell("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy timeout 60 " + std::string(ASHGROVE_EXE) +
                             " --scene Sample --width 320 --height 240 --frames 3 --data-dir " + at("data") + " --screenshot " + c.target);
        EXPECT_EQ(r.status, c.status) << r.output;
    }
    EXPECT_EQ(get(at("new.png")).substr(1, 3), "PNG");
    EXPECT_EQ(get(at("theirs.txt")), "not yours");
}

}  // namespace

namespace {

// The same seed and input give the same report, byte for byte, on the real house: nothing that
// depends on the machine (a load measured in milliseconds) is in it unless --timings asks.
TEST_F(OutsideFiles, ReportsOfTheSameRunAreByteIdenticalAndCarryNoTimesUnlessAsked) {
    std::ofstream(at("walk.txt")) << "0 hold W 3\n0.5 mouse 200 0\n2 tap E\n";
    const std::string run = "--headless --scene Scene --seed 7 --frames 240 --input " + at("walk.txt") + " --report ";
    std::string first;
    for (int i = 0; i < 3; ++i) {
        const std::string file = at("r" + std::to_string(i) + ".json");
        ASSERT_EQ(exe(run + file).status, 0);
        const std::string text = get(file);
        if (i == 0) {
            first = text;
            ASSERT_NE(first.find("navigation mesh of 'Scene' loaded"), std::string::npos);
        }
        EXPECT_EQ(text, first) << "run " << i << " differs";
    }
    EXPECT_EQ(first.find("\"timings\""), std::string::npos);
    // No log line carries a measured duration.
    std::istringstream lines(first);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"text\"") != std::string::npos) {
            EXPECT_EQ(line.find(" ms"), std::string::npos) << line;
        }

    ASSERT_EQ(exe(run + at("t.json") + " --timings").status, 0);
    const std::string timed = get(at("t.json"));
    EXPECT_NE(timed.find("\"timings\""), std::string::npos);
    EXPECT_NE(timed.find("\"wallSeconds\""), std::string::npos);
    EXPECT_NE(timed.find("\"navigationMilliseconds\""), std::string::npos);
}

}  // namespace

namespace {

// The store is written like the report: a FIFO where it belongs is refused, left as it is, and
// the settings the run changed (a soak changes some in the menu) that could not be kept exit 4.
TEST_F(OutsideFiles, AStoreThatCannotBeWrittenExits4AndIsLeftAsItIs) {
    fs::create_directories(at("data"));
    ASSERT_EQ(::mkfifo(at("data/prefs.json").c_str(), 0600), 0);
    const auto r = exe("--headless --soak --frames 900 --seed 2 --data-dir " + at("data"));
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_NE(r.output.find("could not be written to " + at("data/prefs.json")), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_fifo(at("data/prefs.json")));
}

}  // namespace
