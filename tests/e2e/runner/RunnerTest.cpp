// The headless runner as a player of scripts would use it: the real executable for exit codes
// and messages, and in-process runs for record → replay.
#include "Run.h"
#include "ScratchDir.h"
#include "ScreenshotKey.h"

#include <ash/core/Core.h>
#include <ash/scene/SceneFile.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace ashgrove;

namespace {

// status is the exit code of the command, or -1 when popen failed or the process ended without a
// normal exit, such as by a signal.
struct Result {
    int status;
    std::string output;
};

// Folds stderr into stdout, so a message is found whichever stream it was written to. The output
// is read to its end before pclose, since a child facing a full pipe that nobody reads would
// stall.
Result runCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    // pclose gives a wait status, not the exit code itself, so it has to be unpacked before a test
    // can compare it with 1, 2 or 3.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

Result runExe(const std::string& args) { return runCommand(std::string(ASHGROVE_EXE) + " " + args); }

// A file that is missing gives an empty string and no exception, so a run that wrote no report
// fails at the text searches that follow.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path tempDir() {
    fs::path d = fs::temp_directory_path() / ("ashgrove-runner-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return ash::test::removedAtExit(d);
}

}  // namespace

TEST(Runner, SampleSceneRunsAndReports) {
    fs::path d = tempDir();
    auto r = runExe("--headless --scene Sample --frames 30 --report " + (d / "r.json").string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::string rep = slurp(d / "r.json");
    EXPECT_NE(rep.find("\"path\": \"Room/Lamp\""), std::string::npos);
    EXPECT_NE(rep.find("\"frame\": 30"), std::string::npos);
}

TEST(Runner, RefusesWhatCannotBeLoadedWithAClearMessage) {
    fs::path d = tempDir();
    struct Case {
        std::string args, message;
        int status;
    } cases[] = {
        {"--headless --scene NoSuchScene --frames 2", "cannot load scene \"NoSuchScene\"", 2},
        {"--headless --scene ../x --frames 2", "is not a scene name", 2},
        {"--headless --frames 0", "", 1},
        {"--headless --scene Sample --frames 2 --dt nan", "not a finite number: nan", 1},
        {"--headless --scene Sample --frames 2 --dt inf", "not a finite number: inf", 1},
        {"--headless --scene Sample --frames 2 --input " + (d / "missing.txt").string(), "input file: cannot read", 2},
        {"--headless --scene Sample --frames 2 --input " + d.string(), "input file: cannot read", 2},
        // A device is never read, however long it would go on.
        {"--headless --scene Sample --frames 2 --input /dev/zero", "/dev/zero: not a regular file or a pipe", 2},
    };
    for (auto& c : cases) {
        auto r = runExe(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    // A script piped in is read; one that never ends is cut at the limit and refused.
    const struct {
        std::string command, message;
        int status;
    } piped[] = {
        {"printf '0 tap E\\n' | " + std::string(ASHGROVE_EXE) + " --headless --scene Sample --frames 2 --input /dev/stdin", "", 0},
        {"cat /dev/zero | " + std::string(ASHGROVE_EXE) + " --headless --scene Sample --frames 2 --input /dev/stdin",
         "larger than the limit of " + std::to_string(ash::InputScript::kMaxFileBytes) + " bytes", 2},
    };
    for (const auto& c : piped) {
        auto r = runCommand(c.command);
        EXPECT_EQ(r.status, c.status) << c.command << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.command << "\n" << r.output;
    }
    std::ofstream(d / "bad.txt") << "0 down NoSuchKey\n";
    auto r = runExe("--headless --scene Sample --frames 2 --input " + (d / "bad.txt").string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;
}

// A scripted run can check a pause and the stored "Darker" fog from the report alone.
TEST(Runner, ReportsCarryTheTimeScaleTheLiveFogAndWorldRotations) {
    // The stored preference stays in a data directory of its own, away from the runs of the other
    // tests.
    fs::path d = tempDir() / "darker";
    fs::create_directories(d);
    std::ofstream(d / "prefs.json") << "{\"Darker\": 1}\n";
    // The tap comes 0.1 s into the run, so the 20 frames have to cover more than that for the
    // report to show a time scale of 0.0.
    std::ofstream(d / "pause.txt") << "0.1 tap Escape\n";
    auto r = runExe("--headless --scene Scene --frames 20 --data-dir " + d.string() + " --input " + (d / "pause.txt").string() +
                    " --report " + (d / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string rep = slurp(d / "r.json");
    EXPECT_NE(rep.find("\"timeScale\": 0.0"), std::string::npos);
    EXPECT_NE(rep.find("\"fogEnd\": 15"), std::string::npos);
    EXPECT_NE(rep.find("\"fogStart\": 6.5"), std::string::npos);
    EXPECT_NE(rep.find("\"ambientLight\": ["), std::string::npos);
    EXPECT_NE(rep.find("\"rotation\": ["), std::string::npos);

    // The control run: same scene without the prepared preference or the key tap. Fog ending at 90
    // here and at 15 above shows that the preference made the difference.
    r = runExe("--headless --scene Scene --frames 2 --report " + (d / "plain.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string plain = slurp(d / "plain.json");
    EXPECT_NE(plain.find("\"timeScale\": 1.0"), std::string::npos);
    EXPECT_NE(plain.find("\"fogEnd\": 90"), std::string::npos);
}

// Opening the preference store comes before the scene, yet its errors belong to the run.
TEST(Runner, ADamagedPreferenceFileReachesTheReportAndStrict) {
    fs::path d = tempDir() / "damaged";
    fs::create_directories(d);
    // The JSON breaks off after the key, so it cannot be parsed.
    std::ofstream(d / "prefs.json") << "{\"Sen\": ";
    const std::string args = "--headless --scene Sample --frames 2 --data-dir " + d.string() + " --report " + (d / "r.json").string();
    auto r = runExe(args);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(slurp(d / "r.json").find("is damaged"), std::string::npos);
    // Only --strict is added, so the step from exit code 0 to 3 is due to the flag: without it the
    // damage is reported but does not fail the run.
    r = runExe(args + " --strict");
    EXPECT_EQ(r.status, 3) << r.output;
}

// A FIFO where the preference file belongs is refused at once instead of blocking start-up.
TEST(Runner, AFifoAtThePreferencePathDoesNotHoldStartUp) {
    fs::path d = tempDir() / "fifo";
    fs::create_directories(d);
    // mkfifo fails if the path already exists. Without the FIFO in place the run below would prove
    // nothing, hence the ASSERT.
    ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0600), 0);
    // Opening a FIFO to read normally waits for a writer. If start-up did so, timeout would end it
    // after 20 s with its own exit code, 124, and the check for 3 would fail instead of the test
    // hanging.
    auto r = runCommand("timeout 20 " + std::string(ASHGROVE_EXE) + " --headless --scene Sample --frames 2 --strict --data-dir " + d.string());
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
}

// ---- record and replay in-process ----------------------------------------------------------

namespace {

// Moves with the axes, counts E presses and draws from the random source, so any difference in
// the input or the seed shows up in the report.
class Walker : public ash::Behaviour {
    ASH_COMPONENT(Walker, ash::Behaviour)
public:
    int presses = 0;
    float luck = 0;

protected:
    // Movement is scaled by the frame time, 3 units a second at full axis, so the final position
    // depends on the length of the frames. The random draw happens only on a press, which ties
    // luck to both the seed and the number of presses.
    void onFrame() override {
        ash::Vec3 d(input().axis("Horizontal"), 0, input().axis("Vertical"));
        transform().translate(d * 3.0f * time().delta());
        transform().rotate(ash::vec::up, input().axis("Mouse X"));
        if (input().keyDown(ash::Key::E)) {
            ++presses;
            luck += random().range(0.0f, 1.0f);
        }
    }
};
// The names given here are the keys the tests look for in the report, as in "presses": 2.
void Walker::describe(ash::TypeBuilder<Walker>& t) { t.state("presses", &Walker::presses).state("luck", &Walker::luck); }

const char* kScene = R"({"objects": [{"name": "Walker", "components": [{"kind": "Walker"}]}]})";

// Runs a scene built from kScene with the given options and returns the report.
std::string runInProcess(AppOptions o) {
    // The kind has to be registered before the factory reads kScene, which refers to it by name.
    ash::Registry::global().add<Walker>();
    ash::log::setEcho(false);
    ash::Runtime rt;
    // The factory ignores the requested scene name and reads kScene, so "walk" in the options
    // needs no file behind it.
    rt.setSceneFactory([](ash::Runtime& r, const std::string&, std::string& e) { return ash::scene::read(r, kScene, "walk.json", e); });
    o.headless = true;
    Run run(rt, o);
    EXPECT_TRUE(run.ok()) << run.message();
    run.runHeadless();
    EXPECT_TRUE(run.finish()) << run.message();
    return ash::scene::report(rt.scene());
}

}  // namespace

// The script's second E tap comes at 2 s, so the 180 frames must reach past that for presses to
// become 2.
TEST(Runner, ARecordedRunReplaysToTheSameReportTwice) {
    fs::path d = tempDir();
    std::ofstream(d / "script.txt") << "0 hold W 1\n0.5 axis Horizontal 1\n1.0 tap E\n1.2 mouse 40 0\n1.5 axis Horizontal 0\n2 tap E\n";
    AppOptions o;
    o.scene = "walk";
    o.frames = 180;
    o.seed = 7;
    o.inputFile = (d / "script.txt").string();
    o.recordFile = (d / "rec.txt").string();
    std::string original = runInProcess(o);
    EXPECT_NE(original.find("\"presses\": 2"), std::string::npos) << original;

    // The recording takes the script's place as input. recordFile is cleared so that the replay
    // does not write to the file it is reading.
    o.inputFile = (d / "rec.txt").string();
    o.recordFile.clear();
    std::string first = runInProcess(o);
    // A second replay in the same process shows that the first left nothing behind that changes
    // the result.
    std::string second = runInProcess(o);
    EXPECT_EQ(first, original);
    EXPECT_EQ(second, first);

    // Another seed gives another run: the report really depends on the replayed state.
    o.seed = 8;
    EXPECT_NE(runInProcess(o), first);
}

TEST(Runner, AWindowedRecordingWithUnevenFramesReplaysExactly) {
    fs::path d = tempDir();
    std::ofstream(d / "script.txt") << "0 hold W 0.7\n0.3 axis Horizontal -1\n0.9 tap E\n1.1 mouse 25 0\n1.4 axis Horizontal 0\n1.6 tap E\n";
    AppOptions o;
    o.scene = "walk";
    o.seed = 11;
    o.inputFile = (d / "script.txt").string();
    o.recordFile = (d / "window.txt").string();
    std::string original;
    {
        // A window's run: real frame times that vary from frame to frame.
        ash::Registry::global().add<Walker>();
        ash::log::setEcho(false);
        ash::Runtime rt;
        rt.setSceneFactory([](ash::Runtime& r, const std::string&, std::string& e) { return ash::scene::read(r, kScene, "walk.json", e); });
        ashgrove::Run run(rt, o);
        ASSERT_TRUE(run.ok()) << run.message();
        // The six times add up to 0.1105 s. Going through them 20 times gives 120 frames and 2.21
        // s, enough to pass the last tap at 1.6 s.
        const float uneven[] = {0.016f, 0.021f, 0.013f, 0.034f, 0.0175f, 0.009f};
        for (int i = 0; i < 120; ++i) {
            rt.frame(uneven[i % 6]);
            // The test drives the frames itself instead of calling runHeadless, so it has to tell
            // the run about each one.
            run.countFrame();
        }
        ASSERT_TRUE(run.finish()) << run.message();
        original = ash::scene::report(rt.scene());
    }
    EXPECT_NE(original.find("\"presses\": 2"), std::string::npos) << original;

    // No frame count is set here. The seed must match the recorded run, or luck would differ even
    // with identical input.
    AppOptions replay;
    replay.scene = "walk";
    replay.seed = 11;
    replay.inputFile = (d / "window.txt").string();
    EXPECT_EQ(runInProcess(replay), original);  // all 120 recorded frames, at their own times
}

// Without a display the game says so at once and exits 2, instead of drawing into nothing.
TEST(Runner, WithoutADisplayTheGameSaysSoAndExits2) {
    const fs::path d = tempDir() / "nodisplay";
    fs::create_directories(d);
    auto r = runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 " + std::string(ASHGROVE_EXE) +
                        " --data-dir " + d.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("no display was found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// The run's log in the data folder: what the level lets through, the previous run's beside it.
TEST(Runner, TheLogLevelChoosesWhatTheLogFileKeeps) {
    const fs::path d = tempDir() / "logfile";
    fs::remove_all(d);
    fs::create_directories(d);
    const std::string run = "--headless --scene Scene --frames 2 --data-dir " + d.string();
    auto r = runExe(run);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string infoRun = slurp(d / "ashgrove.log");
    EXPECT_NE(infoRun.find("info: "), std::string::npos) << infoRun;
    // The texture changers' line, one per changer at every house load, is a debug line.
    EXPECT_EQ(infoRun.find("texture uygulandı"), std::string::npos) << infoRun;
    EXPECT_EQ(r.output.find("texture uygulandı"), std::string::npos) << r.output;

    r = runExe(run + " --log-level debug");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(slurp(d / "ashgrove.log").find("debug: Normal texture uygulandı."), std::string::npos);
    EXPECT_EQ(slurp(d / "ashgrove.log.1"), infoRun);

    // The stored level is used without the option; the option wins over it.
    std::ofstream(d / "prefs.json") << "{\"LogLevel\": 0}\n";
    r = runExe(run);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(slurp(d / "ashgrove.log").find("info: "), std::string::npos);
    r = runExe(run + " --log-level warning");
    EXPECT_EQ(r.status, 0) << r.output;
    r = runExe(run + " --log-level loud");
    EXPECT_EQ(r.status, 1) << r.output;
}

// F12 in a window: the frame goes to the pictures folder and the screen says where.
TEST(Runner, ScreenshotKeySavesToThePicturesFolder) {
    const fs::path d = tempDir() / "f12";
    fs::remove_all(d);
    fs::create_directories(d / "data");
    std::ofstream(d / "keys.txt") << "0 tap F12\n";
    const fs::path pics = d / "pics";
    auto r = runCommand("SDL_VIDEODRIVER=offscreen XDG_PICTURES_DIR=" + pics.string() + " timeout 60 " +
                        std::string(ASHGROVE_EXE) + " --scene RenderSample --frames 30 --width 320 --height 180 --data-dir " +
                        (d / "data").string() + " --input " + (d / "keys.txt").string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(pics)) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u) << r.output;
    EXPECT_TRUE(shots[0].filename().string().starts_with("ashgrove-")) << shots[0];
    EXPECT_EQ(slurp(shots[0]).substr(1, 3), "PNG");
    EXPECT_NE(r.output.find("screenshot " + shots[0].string()), std::string::npos) << r.output;
}

TEST(Runner, ScreenshotNamesNeverTakeAnExistingFile) {
    const fs::path d = tempDir() / "names";
    fs::remove_all(d);
    fs::create_directories(d);
    const std::time_t when = 1767225600;  // one fixed moment
    const std::string first = freeScreenshotName(d.string(), when);
    std::ofstream(first) << "x";
    const std::string second = freeScreenshotName(d.string(), when);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.ends_with("-2.png")) << second;
    fs::create_symlink("/nonexistent", second);  // a dangling link is taken too
    EXPECT_TRUE(freeScreenshotName(d.string(), when).ends_with("-3.png"));
}
