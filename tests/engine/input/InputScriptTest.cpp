#include "ScratchDir.h"

#include <ash/input/InputScript.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ash {
namespace {

using T = InputEvent::Type;
using PT = PointerEvent::Type;

InputEvent ev(T type) {
    InputEvent e{};
    e.type = type;
    return e;
}
InputEvent keyEv(T type, Key k) {
    InputEvent e = ev(type);
    e.key = k;
    return e;
}
InputEvent axisEv(std::string name, float v) {
    InputEvent e = ev(T::Axis);
    e.axis = std::move(name);
    e.value = v;
    return e;
}
InputEvent vecEv(T type, float x, float y) {
    InputEvent e = ev(type);
    e.vec = {x, y};
    return e;
}
InputEvent buttonEv(T type, int b) {
    InputEvent e = ev(type);
    e.button = b;
    return e;
}
InputEvent pointerEv(PT type, int id, float x, float y) {
    InputEvent e = ev(T::Pointer);
    e.pointer = {type, id, {x, y}};
    return e;
}

bool sameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.key == b.key && a.axis == b.axis && a.value == b.value && a.vec == b.vec &&
           a.button == b.button && a.pointer.type == b.pointer.type && a.pointer.pointerId == b.pointer.pointerId &&
           a.pointer.position == b.pointer.position;
}

std::string describe(const std::vector<TimedInput>& v) {
    InputScript s;
    s.events = v;
    return s.format();
}

void expectSameEvents(const std::vector<TimedInput>& got, const std::vector<TimedInput>& want) {
    ASSERT_EQ(got.size(), want.size()) << describe(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(got[i].time, want[i].time);
        EXPECT_EQ(got[i].tap, want[i].tap);
        EXPECT_TRUE(sameEvent(got[i].event, want[i].event)) << describe(got);
    }
}

TEST(InputScriptParse, GoodLines) {
    const struct {
        const char* text;
        std::vector<TimedInput> events;
    } cases[] = {
        {"0.0  down W", {{0.0, keyEv(T::KeyDown, Key::W)}}},
        {"1 up w", {{1.0, keyEv(T::KeyUp, Key::W)}}},
        {"1.0 tap E", {{1.0, keyEv(T::KeyDown, Key::E), true}}},
        {"2 down LeftShift", {{2.0, keyEv(T::KeyDown, Key::LeftShift)}}},
        {"2 down 7", {{2.0, keyEv(T::KeyDown, Key::Num7)}}},
        {"0 hold W 1", {{0.0, keyEv(T::KeyDown, Key::W)}, {1.0, keyEv(T::KeyUp, Key::W)}}},
        {"1.5  axis Horizontal 0.5", {{1.5, axisEv("Horizontal", 0.5f)}}},
        {"1.5 axis Mouse X -0.25", {{1.5, axisEv("Mouse X", -0.25f)}}},
        {"1.5 axis  Two  Spaces  1", {{1.5, axisEv("Two  Spaces", 1.0f)}}},
        {"2.0  mouse 10 -5", {{2.0, vecEv(T::MouseDelta, 10, -5)}}},
        {"2.0 mouse +1.5 2e1", {{2.0, vecEv(T::MouseDelta, 1.5f, 20)}}},
        {"3.0  at 640 360", {{3.0, vecEv(T::MouseMove, 640, 360)}}},
        {"2.0  button 0 down", {{2.0, buttonEv(T::MouseDown, 0)}}},
        {"2.0  button 2 up", {{2.0, buttonEv(T::MouseUp, 2)}}},
        {"2.5  pointer press 0 100 200", {{2.5, pointerEv(PT::Press, 0, 100, 200)}}},
        {"2.5 pointer drag -1 1.5 2.5", {{2.5, pointerEv(PT::Drag, -1, 1.5f, 2.5f)}}},
        {"2.5 pointer release 3 0 0", {{2.5, pointerEv(PT::Release, 3, 0, 0)}}},
        {"4 focus lost", {{4.0, ev(T::FocusLost)}}},
        {"\t1\tdown\tA\t# trailing comment\r", {{1.0, keyEv(T::KeyDown, Key::A)}}},
        // Relative times count from the previous event line.
        {"1 down W\n+0.5 up W\n+1 tap E",
         {{1.0, keyEv(T::KeyDown, Key::W)}, {1.5, keyEv(T::KeyUp, Key::W)}, {2.5, keyEv(T::KeyDown, Key::E), true}}},
        // Out-of-order lines are sorted by time, keeping the order of equal times.
        {"2 up W\n0 down W\n2 down E\n1 mouse 1 1",
         {{0.0, keyEv(T::KeyDown, Key::W)},
          {1.0, vecEv(T::MouseDelta, 1, 1)},
          {2.0, keyEv(T::KeyUp, Key::W)},
          {2.0, keyEv(T::KeyDown, Key::E)}}},
        {"# only a comment\n\n   \n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = "stale";
        auto s = InputScript::parse(c.text, error);
        ASSERT_TRUE(s.has_value()) << error;
        EXPECT_EQ(error, "");
        EXPECT_FALSE(s->frameTime.has_value());
        expectSameEvents(s->events, c.events);
    }
}

TEST(InputScriptParse, FrameTime) {
    std::string error;
    auto s = InputScript::parse("# header\ndt 0.016666\n0 down W\n", error);
    ASSERT_TRUE(s) << error;
    ASSERT_TRUE(s->frameTime.has_value());
    EXPECT_FLOAT_EQ(*s->frameTime, 0.016666f);
    EXPECT_EQ(s->events.size(), 1u);
}

TEST(InputScriptParse, BadLinesNameTheLine) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"0 jump", "line 1: unknown event 'jump'"},
        {"0 down W\n\n0 down Foo", "line 3: unknown key 'Foo'"},
        {"0 down", "line 1: incomplete event, expected 'down KEY'"},
        {"0 down W S", "line 1: unexpected 'S' after 'down KEY'"},
        {"0 tap", "line 1: incomplete event, expected 'tap KEY'"},
        {"abc down W", "line 1: bad time 'abc'"},
        {"1.0.0 down W", "line 1: bad time '1.0.0'"},
        {"nan down W", "line 1: bad time 'nan'"},
        {"inf down W", "line 1: bad time 'inf'"},
        {"-1 down W", "line 1: time must not be negative, not '-1'"},
        {"1 down W\n+-2 up W", "line 2: time must not be negative, not '+-2'"},
        {"1", "line 1: missing event after the time"},
        {"0 hold W", "line 1: incomplete event, expected 'hold KEY SECONDS'"},
        {"0 hold W -1", "line 1: bad duration '-1'"},
        {"0 axis Horizontal", "line 1: incomplete event, expected 'axis NAME VALUE'"},
        {"0 axis Horizontal fast", "line 1: bad axis value 'fast'"},
        {"0 axis Horizontal nan", "line 1: bad axis value 'nan'"},
        {"0 mouse 1", "line 1: incomplete event, expected 'mouse DX DY'"},
        {"0 mouse 1 2 3", "line 1: unexpected '3' after 'mouse DX DY'"},
        {"0 mouse 1 y", "line 1: bad y 'y'"},
        {"0 at 1e999 0", "line 1: bad x '1e999'"},
        {"0 button 3 down", "line 1: button must be 0, 1 or 2, not '3'"},
        {"0 button left down", "line 1: bad button 'left'"},
        {"0 button 0 pressed", "line 1: expected down or up, not 'pressed'"},
        {"0 pointer tap 0 1 2", "line 1: expected press, drag or release, not 'tap'"},
        {"0 pointer press 0.5 1 2", "line 1: bad pointer id '0.5'"},
        {"0 pointer press 0 1", "line 1: incomplete event, expected 'pointer press|drag|release ID X Y'"},
        {"0 focus", "line 1: incomplete event, expected 'focus lost'"},
        {"0 focus gained", "line 1: expected lost, not 'gained'"},
        {"dt 0", "line 1: dt must be a positive number, not '0'"},
        {"dt -0.1", "line 1: dt must be a positive number, not '-0.1'"},
        {"dt", "line 1: incomplete event, expected 'dt SECONDS'"},
        {"dt 0.1\n0 down W\ndt 0.2", "line 3: dt given twice"},
        {"frames", "line 1: expected frames SECONDS..."},
        {"frames 0.016 0 0.02", "line 1: frame times must be positive numbers, not '0'"},
        {"frames 0.016 x", "line 1: frame times must be positive numbers, not 'x'"},
        // Times that would overflow to infinity, or never come, are refused where they are written.
        {"1e308 down W", "line 1: time '1e308' lies beyond 1000000000 s"},
        {"1e9 down W\n+1e9 up W", "line 2: time '+1e9' lies beyond 1000000000 s"},
        {"0 hold W 1e308", "line 1: time '1e308' lies beyond 1000000000 s"},
        // Control bytes of a bad line are escaped; long tokens are cut.
        {"0 down \x1b[2J", "line 1: unknown key '\\x1b[2J'"},
        {"0 jump" + std::string(50, 'x'), "line 1: unknown event 'jumpxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScriptFormat, ParseOfFormatGivesTheScriptBack) {
    InputScript s;
    s.frameTime = 1.0f / 60;
    s.events = {
        {0.0, keyEv(T::KeyDown, Key::W)},
        {0.1, keyEv(T::KeyDown, Key::E), true},
        {1.0 / 3, keyEv(T::KeyUp, Key::Num3)},
        {0.5, axisEv("Mouse X", 0.1f)},
        {0.5, axisEv("Horizontal", -1.0f / 3)},
        {0.75, vecEv(T::MouseDelta, -0.3f, 12345.678f)},
        {0.75, vecEv(T::MouseMove, 1e-7f, 3e20f)},
        {1.0, buttonEv(T::MouseDown, 1)},
        {1.0, buttonEv(T::MouseUp, 2)},
        {2.0, pointerEv(PT::Press, -1, 0.5f, 1.25f)},
        {2.0, pointerEv(PT::Drag, 7, 100, 200)},
        {12345.000001, pointerEv(PT::Release, 7, 101, 201)},
        {12346, ev(T::FocusLost)},
    };
    const std::string text = s.format();
    std::string error;
    auto back = InputScript::parse(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ASSERT_TRUE(back->frameTime.has_value());
    EXPECT_EQ(*back->frameTime, *s.frameTime);
    expectSameEvents(back->events, s.events);
    EXPECT_EQ(back->format(), text);
    EXPECT_NE(text.find("0.1 tap E\n"), std::string::npos) << text;
    EXPECT_NE(text.find("axis Mouse X 0.1\n"), std::string::npos) << text;
}

// What a frame shows, for comparing two runs.
struct Snapshot {
    std::vector<int> keys;
    float h, v, mx, my;
    std::vector<int> buttons;
    glm::vec2 mousePos;
    std::vector<std::tuple<int, int, float, float>> pointers;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(const Input& in) {
    Snapshot s{};
    for (std::size_t i = 1; i < std::size_t(Key::Count); ++i) {
        Key k = Key(i);
        s.keys.push_back(in.keyDown(k) | in.keyHeld(k) << 1 | in.keyUp(k) << 2);
    }
    s.h = in.axis("Horizontal");
    s.v = in.axis("Vertical");
    s.mx = in.axis("Mouse X");
    s.my = in.axis("Mouse Y");
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        s.buttons.push_back(in.mouseDown(b) | in.mouseHeld(b) << 1 | in.mouseUp(b) << 2);
    s.mousePos = in.mousePosition();
    for (const auto& p : in.pointerEvents()) s.pointers.emplace_back(int(p.type), p.pointerId, p.position.x, p.position.y);
    return s;
}

// The headless loop in small: time of the frame, sources, then the frame's state.
std::vector<Snapshot> run(Input& in, int frames, double dt, const std::function<void(int, double)>& feed,
                          InputRecorder* rec = nullptr) {
    std::vector<Snapshot> out;
    double now = 0;
    for (int f = 0; f < frames; ++f) {
        if (rec) rec->setTime(now);
        feed(f, now);
        in.beginFrame();
        out.push_back(snap(in));
        in.endFrame();
        now += dt;
    }
    return out;
}

TEST(InputScriptPlayer, HoldWForOneSecondThenPressE) {
    std::string error;
    auto script = InputScript::parse("dt 0.1\n0 hold W 1\n+1 tap E\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->frameTime.has_value());
    InputScriptPlayer player(*script);
    Input in;
    std::vector<std::tuple<bool, bool, bool, bool, bool, bool>> frames;  // W down/held/up, E down/held/up
    double now = 0;
    for (int f = 0; f < 14; ++f, now += 0.1) {  // summed in double, as a loop clock would
        player.feed(in, now);
        in.beginFrame();
        frames.emplace_back(in.keyDown(Key::W), in.keyHeld(Key::W), in.keyUp(Key::W), in.keyDown(Key::E),
                            in.keyHeld(Key::E), in.keyUp(Key::E));
        in.endFrame();
    }
    using F = std::tuple<bool, bool, bool, bool, bool, bool>;
    EXPECT_EQ(frames[0], (F{true, true, false, false, false, false}));
    for (int f = 1; f < 10; ++f) EXPECT_EQ(frames[f], (F{false, true, false, false, false, false})) << f;
    // Ten steps of 0.1 sum to slightly less than 1.0; the event still lands on frame 10.
    EXPECT_EQ(frames[10], (F{false, false, true, true, true, false}));
    EXPECT_EQ(frames[11], (F{false, false, false, false, false, true}));
    EXPECT_EQ(frames[12], (F{false, false, false, false, false, false}));
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayer, TapReleasesOnTheFollowingFrameEvenWhenPressedAgain) {
    std::string error;
    auto script = InputScript::parse("0 tap E\n0.5 tap E\n0.5 mouse 3 0", error);
    ASSERT_TRUE(script) << error;
    InputScriptPlayer player(*script);
    Input in;
    player.feed(in, 0);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::E));
    EXPECT_FALSE(player.finished()) << "a release is still owed";
    player.feed(in, 0.5);  // up from the first tap, then the second tap
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(Key::E));
    EXPECT_TRUE(in.keyDown(Key::E));
    EXPECT_TRUE(in.keyHeld(Key::E));
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 3 * Input::kMouseAxisPerPixel);
    player.feed(in, 0.6);
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(Key::E));
    EXPECT_FALSE(in.keyHeld(Key::E));
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayer, EventsWaitForTheirTime) {
    std::string error;
    auto script = InputScript::parse("0.25 down W", error);
    ASSERT_TRUE(script);
    InputScriptPlayer player(*script);
    Input in;
    for (double now : {0.0, 0.1, 0.2, 0.2499}) {
        player.feed(in, now);
        in.beginFrame();
        EXPECT_FALSE(in.keyHeld(Key::W)) << now;
    }
    player.feed(in, 0.3);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::W));
}

// A run fed by a mix of a script and live calls, recorded, written as text, read back and played:
// every frame must look the same, and recording the replay gives the same text again.
TEST(InputRecorder, RecordFormatParsePlayGivesTheSameFrames) {
    const double dt = 1.0 / 60;
    const int frames = 40;
    std::string error;
    auto base = InputScript::parse("0 tap E\n0.05 hold W 0.3\n0.1 axis Horizontal 0.4\n0.3 axis Horizontal 0\n", error);
    ASSERT_TRUE(base) << error;
    InputScriptPlayer basePlayer(*base);
    auto live = [&](Input& in, int f) {
        switch (f) {
            case 2: in.mouseMotion({4, -2}); in.mouseMotion({1, 1}); break;
            case 3: in.keyEvent(Key::Space, true); in.keyEvent(Key::Space, false); break;
            case 5: in.mouseButton(0, true); in.pointer({PT::Press, -1, {100, 200}}); break;
            case 6: in.pointer({PT::Drag, -1, {110, 190}}); in.mouseMove({110, 190}); break;
            case 7: in.setAxis("Mouse X", 0.5f); in.keyEvent(Key::LeftShift, true); break;
            case 9: in.pointer({PT::Press, 2, {5, 5}}); break;
            case 12: in.releaseAll(); break;
            case 13: in.keyEvent(Key::D, true); in.keyEvent(Key::Left, true); break;
            case 20: in.keyEvent(Key::D, false); in.mouseMotion({-7.5f, 0.25f}); break;
            default: break;
        }
    };

    Input a;
    InputRecorder rec;
    rec.setFrameTime(float(dt));
    rec.attach(a);
    auto original = run(a, frames, dt, [&](int f, double now) {
        basePlayer.feed(a, now);
        live(a, f);
    }, &rec);
    rec.detach();

    const std::string text = rec.script().format();
    auto parsed = InputScript::parse(text, error);
    ASSERT_TRUE(parsed) << error << "\n" << text;
    InputScriptPlayer replay(*parsed);
    Input b;
    InputRecorder rec2;
    rec2.setFrameTime(float(dt));
    rec2.attach(b);
    auto replayed = run(b, frames, dt, [&](int, double now) { replay.feed(b, now); }, &rec2);

    ASSERT_EQ(original.size(), replayed.size());
    for (int f = 0; f < frames; ++f) EXPECT_TRUE(original[std::size_t(f)] == replayed[std::size_t(f)]) << "frame " << f;
    EXPECT_EQ(rec2.script().format(), text);
    EXPECT_TRUE(replay.finished());
    // The run did something in most of these frames: the comparison is not between two idle runs.
    EXPECT_GT(rec.script().events.size(), 20u);
}

TEST(InputRecorder, StampsWithTheFrameTimeAndNeverGoesBack) {
    Input in;
    InputRecorder rec;
    rec.attach(in);
    rec.setTime(0.5);
    in.keyEvent(Key::W, true);
    rec.setTime(0.25);  // a clock that jumped back must not unsort the recording
    in.keyEvent(Key::W, false);
    ASSERT_EQ(rec.script().events.size(), 2u);
    EXPECT_EQ(rec.script().events[0].time, 0.5);
    EXPECT_EQ(rec.script().events[1].time, 0.5);
}

TEST(InputRecorder, DestroyedRecorderDetaches) {
    Input in;
    {
        InputRecorder rec;
        rec.attach(in);
        in.keyEvent(Key::W, true);
        EXPECT_EQ(rec.script().events.size(), 1u);
    }
    in.keyEvent(Key::W, false);  // must not reach the dead recorder
    in.beginFrame();
    EXPECT_TRUE(in.keyUp(Key::W));
}

class RecorderFiles : public ash::test::ScratchFolderTest {
protected:
    RecorderFiles() : ScratchFolderTest("ashinput") {}
};

TEST_F(RecorderFiles, SaveWritesTheFormatAndFailsCleanly) {
    Input in;
    InputRecorder rec;
    rec.setFrameTime(0.02f);
    rec.attach(in);
    rec.setTime(0.04);
    in.keyEvent(Key::Escape, true);
    in.setAxis("Vertical", -1);

    const std::string file = (dir / "run.input").string();
    std::string error = "stale";
    ASSERT_TRUE(rec.save(file, error)) << error;
    EXPECT_EQ(error, "");
    std::ifstream f(file);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_EQ(text.str(), rec.script().format());
    EXPECT_NE(text.str().find("0.04 down Escape\n"), std::string::npos) << text.str();
    // Nothing but the recording is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    const std::string bad = (dir / "no such folder" / "run.input").string();
    EXPECT_FALSE(rec.save(bad, error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "no such folder"));
}

TEST_F(RecorderFiles, SaveLeavesWhatIsNotARegularFileAlone) {
    InputRecorder rec;
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string target = (dir / "target").string();
    std::ofstream(target) << "kept";
    const std::string link = (dir / "link").string();
    std::filesystem::create_symlink(target, link);
    const std::string folder = (dir / "folder").string();
    std::filesystem::create_directory(folder);

    for (const std::string& path : {fifo, link, folder}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(rec.save(path, error));
        EXPECT_EQ(error, "cannot write " + path + ": not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::ifstream kept(target);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 4);
}

}  // namespace
}  // namespace ash

TEST(InputScript, FrameTimesOfARecordingRoundTripExactlyAndInOrder) {
    ash::InputScript s;
    s.frameTime = 1 / 60.0f;
    for (int i = 0; i < 23; ++i) s.frameTimes.push_back(0.01f + 0.0007f * float(i % 7) + 1e-7f * float(i));
    std::string error;
    auto back = ash::InputScript::parse(s.format(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->frameTimes, s.frameTimes);  // bit for bit, so replays add up the same times
    auto joined = ash::InputScript::parse("frames 0.01 0.02\n0 down W\nframes 0.03\n", error);
    ASSERT_TRUE(joined) << error;
    EXPECT_EQ(joined->frameTimes, (std::vector<float>{0.01f, 0.02f, 0.03f}));
}
