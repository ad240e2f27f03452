#include <ash/input/Input.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ash {
namespace {

struct Edge {
    bool down, held, up;
    bool operator==(const Edge&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Edge& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}
Edge keyEdge(const Input& in, Key k) { return {in.keyDown(k), in.keyHeld(k), in.keyUp(k)}; }
Edge buttonEdge(const Input& in, MouseButton b) { return {in.mouseDown(b), in.mouseHeld(b), in.mouseUp(b)}; }

// Key events per frame and what W shows in each frame.
TEST(InputKeys, EdgesPerFrame) {
    using Events = std::vector<bool>;  // true = down, false = up, in arrival order
    const struct {
        const char* what;
        std::vector<Events> frames;
        std::vector<Edge> expected;
    } cases[] = {
        {"press, hold, release",
         {{true}, {}, {false}, {}},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"press and release within one frame", {{true, false}, {}}, {{true, false, true}, {false, false, false}}},
        {"release and press again within one frame",
         {{true}, {false, true}, {}},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"repeated down while held is not a new press",
         {{true}, {true}, {true, true}},
         {{true, true, false}, {false, true, false}, {false, true, false}}},
        {"up without down is ignored", {{false}, {true}}, {{false, false, false}, {true, true, false}}},
        {"tap twice within one frame", {{true, false, true, false}}, {{true, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            for (bool down : c.frames[f]) in.keyEvent(Key::W, down);
            in.beginFrame();
            EXPECT_EQ(keyEdge(in, Key::W), c.expected[f]);
            EXPECT_EQ(in.anyKeyDown(), c.expected[f].down);
            EXPECT_EQ(keyEdge(in, Key::S), (Edge{false, false, false})) << "other keys stay untouched";
            in.endFrame();
            EXPECT_FALSE(in.keyDown(Key::W));
            EXPECT_FALSE(in.keyUp(Key::W));
            EXPECT_EQ(in.keyHeld(Key::W), c.expected[f].held) << "held survives the end of the frame";
        }
    }
}

TEST(InputKeys, EventsWaitForTheNextFrame) {
    Input in;
    in.keyEvent(Key::E, true);
    EXPECT_FALSE(in.keyDown(Key::E));
    EXPECT_FALSE(in.keyHeld(Key::E));
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::E));
    // Without an endFrame, the next beginFrame still clears the previous frame's edges.
    in.beginFrame();
    EXPECT_FALSE(in.keyDown(Key::E));
    EXPECT_TRUE(in.keyHeld(Key::E));
}

TEST(InputKeys, UnknownKeysAreDroppedNotRecorded) {
    Input in;
    int seen = 0;
    in.setObserver([&](const InputEvent&) { ++seen; });
    in.keyEvent(Key::Unknown, true);
    in.keyEvent(Key::Count, true);
    in.keyEvent(Key(999), true);
    in.mouseButton(7, true);
    in.setAxis("Horizontal", NAN);
    in.mouseMotion({INFINITY, 0});
    in.beginFrame();
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(in.anyKeyDown());
    EXPECT_FALSE(in.keyHeld(Key::Unknown));
    EXPECT_FALSE(in.keyHeld(Key(999)));
    EXPECT_EQ(in.axis("Mouse X"), 0);
}

TEST(InputAxes, MoveAxesFromKeys) {
    const struct {
        std::vector<Key> held;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Right}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::Left, Key::D}, 0, 0},
        {{Key::D, Key::Right}, 1, 0},
        {{Key::W}, 0, 1},
        {{Key::S}, 0, -1},
        {{Key::Up}, 0, 1},
        {{Key::Down}, 0, -1},
        {{Key::W, Key::S}, 0, 0},
        {{Key::S, Key::Up}, 0, 0},
        {{Key::W, Key::Up}, 0, 1},
        {{Key::W, Key::D}, 1, 1},
        {{Key::S, Key::A, Key::Space}, -1, -1},
    };
    for (const auto& c : cases) {
        Input in;
        for (Key k : c.held) in.keyEvent(k, true);
        in.beginFrame();
        std::string trace;
        for (Key k : c.held) trace += std::string(keyName(k)) + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(in.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(in.axis("Vertical"), c.vertical);
        // Raw, no smoothing: releasing gives 0 at once.
        for (Key k : c.held) in.keyEvent(k, false);
        in.beginFrame();
        EXPECT_EQ(in.axis("Horizontal"), 0);
        EXPECT_EQ(in.axis("Vertical"), 0);
    }
}

TEST(InputAxes, SourceValueTakesOverUntilZero) {
    Input in;
    in.keyEvent(Key::A, true);
    in.setAxis("Horizontal", 0.5f);
    in.beginFrame();
    EXPECT_EQ(in.axis("Horizontal"), 0.5f) << "the stick wins over the held key";
    in.beginFrame();
    EXPECT_EQ(in.axis("Horizontal"), 0.5f) << "held until set again";
    EXPECT_EQ(in.axis("Vertical"), 0);
    in.setAxis("Horizontal", 3.0f);
    in.setAxis("Vertical", -7.0f);
    in.beginFrame();
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_EQ(in.axis("Vertical"), -1.0f);
    in.setAxis("Horizontal", 0);
    in.setAxis("Vertical", 0);
    in.beginFrame();
    EXPECT_EQ(in.axis("Horizontal"), -1.0f) << "zero gives the keys back";
    EXPECT_EQ(in.axis("Vertical"), 0);
    in.setAxis("Custom", 2.5f);
    in.beginFrame();
    EXPECT_EQ(in.axis("Custom"), 2.5f);
    EXPECT_EQ(in.axis("No such axis"), 0);
}

TEST(InputAxes, MouseAxesAreThisFramesMotion) {
    Input in;
    in.mouseMotion({10, -4});
    in.mouseMotion({5, 2});
    in.beginFrame();
    EXPECT_EQ(in.mouseDelta(), glm::vec2(15, -2));
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 15 * Input::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -2 * Input::kMouseAxisPerPixel);
    in.endFrame();
    in.beginFrame();
    EXPECT_EQ(in.axis("Mouse X"), 0) << "a mouse that stops gives 0 the next frame";
    EXPECT_EQ(in.axis("Mouse Y"), 0);
    in.mouseMove({640, 360});
    in.beginFrame();
    EXPECT_EQ(in.mousePosition(), glm::vec2(640, 360));
    EXPECT_EQ(in.axis("Mouse X"), 0) << "a position alone is not motion";
    in.beginFrame();
    EXPECT_EQ(in.mousePosition(), glm::vec2(640, 360)) << "the position stays";
}

TEST(InputMouse, ButtonEdges) {
    Input in;
    in.mouseButton(0, true);
    in.mouseButton(1, true);
    in.mouseButton(1, false);
    in.beginFrame();
    EXPECT_EQ(buttonEdge(in, MouseButton::Left), (Edge{true, true, false}));
    EXPECT_EQ(buttonEdge(in, MouseButton::Right), (Edge{true, false, true}));
    EXPECT_EQ(buttonEdge(in, MouseButton::Middle), (Edge{false, false, false}));
    EXPECT_FALSE(in.anyKeyDown()) << "mouse buttons are not keys";
    in.endFrame();
    in.mouseButton(0, false);
    in.beginFrame();
    EXPECT_EQ(buttonEdge(in, MouseButton::Left), (Edge{false, false, true}));
}

TEST(InputPointer, EventsOfTheFrameInArrivalOrder) {
    using T = PointerEvent::Type;
    Input in;
    in.pointer({T::Press, 0, {10, 20}});
    in.pointer({T::Press, 1, {300, 40}});
    in.pointer({T::Drag, 0, {15, 25}});
    in.pointer({T::Release, 1, {301, 41}});
    in.beginFrame();
    const auto& ev = in.pointerEvents();
    ASSERT_EQ(ev.size(), 4u);
    const std::pair<T, int> order[] = {{T::Press, 0}, {T::Press, 1}, {T::Drag, 0}, {T::Release, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ev[i].type, order[i].first);
        EXPECT_EQ(ev[i].pointerId, order[i].second);
    }
    EXPECT_EQ(ev[2].position, glm::vec2(15, 25));
    in.endFrame();
    EXPECT_TRUE(in.pointerEvents().empty());
}

TEST(InputCursor, FlagsAreKept) {
    Input in;
    EXPECT_FALSE(in.cursorLocked());
    EXPECT_TRUE(in.cursorVisible());
    in.setCursorLocked(true);
    in.setCursorVisible(false);
    in.beginFrame();
    in.endFrame();
    EXPECT_TRUE(in.cursorLocked());
    EXPECT_FALSE(in.cursorVisible());
}

TEST(InputRelease, FocusLossReleasesEverythingAndIsObserved) {
    Input in;
    in.keyEvent(Key::W, true);
    in.mouseButton(0, true);
    in.setAxis("Vertical", 0.75f);
    in.pointer({PointerEvent::Type::Press, 3, {50, 60}});
    in.pointer({PointerEvent::Type::Drag, 3, {55, 66}});
    in.pointer({PointerEvent::Type::Press, 4, {1, 1}});
    in.pointer({PointerEvent::Type::Release, 4, {1, 1}});
    in.beginFrame();
    in.endFrame();
    in.keyEvent(Key::E, true);  // queued, not applied yet: released as well

    std::vector<InputEvent> seen;
    in.setObserver([&](const InputEvent& e) { seen.push_back(e); });
    in.releaseAll();
    in.beginFrame();

    EXPECT_EQ(keyEdge(in, Key::W), (Edge{false, false, true}));
    EXPECT_EQ(keyEdge(in, Key::E), (Edge{true, false, true}));
    EXPECT_EQ(buttonEdge(in, MouseButton::Left), (Edge{false, false, true}));
    EXPECT_EQ(in.axis("Vertical"), 0);
    ASSERT_EQ(in.pointerEvents().size(), 1u) << "only the pointer still pressed is released";
    EXPECT_EQ(in.pointerEvents()[0].type, PointerEvent::Type::Release);
    EXPECT_EQ(in.pointerEvents()[0].pointerId, 3);
    EXPECT_EQ(in.pointerEvents()[0].position, glm::vec2(55, 66));
    // W up, E up, button up, axis cleared, pointer released: a recording replays the focus loss.
    EXPECT_EQ(seen.size(), 5u);

    seen.clear();
    in.releaseAll();
    in.beginFrame();
    EXPECT_TRUE(seen.empty()) << "nothing left to release";
    EXPECT_FALSE(in.focusLost()) << "releasing alone is no focus loss";
}

TEST(InputRelease, LosingTheFocusReleasesAndFlagsOneFrame) {
    Input in;
    in.keyEvent(Key::W, true);
    in.beginFrame();
    std::vector<InputEvent> seen;
    in.setObserver([&](const InputEvent& e) { seen.push_back(e); });
    in.loseFocus();
    EXPECT_FALSE(in.focusLost()) << "queued for the next frame";
    in.beginFrame();
    EXPECT_TRUE(in.focusLost());
    EXPECT_FALSE(in.keyHeld(Key::W));
    ASSERT_EQ(seen.size(), 2u);  // the release and the focus loss, for a recording
    EXPECT_EQ(seen[1].type, InputEvent::Type::FocusLost);
    in.endFrame();
    EXPECT_FALSE(in.focusLost());
}

TEST(InputToggle, AToggledKeyIsHeldFromOnePressToTheNext) {
    Input in;
    in.setToggledKeys({Key::F});
    auto press = [&](Key k, bool down) {
        in.keyEvent(k, down);
        in.beginFrame();
        const Edge e = keyEdge(in, k);
        in.endFrame();
        return e;
    };
    // {down edge, held, up edge} after each event.
    EXPECT_EQ(press(Key::F, true), (Edge{true, true, false}));
    EXPECT_EQ(press(Key::F, false), (Edge{false, true, false})) << "letting go keeps it held";
    EXPECT_EQ(press(Key::F, true), (Edge{true, false, true})) << "the next press lets go";
    EXPECT_EQ(press(Key::F, false), (Edge{false, false, false}));
    EXPECT_EQ(press(Key::E, true), (Edge{true, true, false})) << "other keys as ever";
    EXPECT_EQ(press(Key::E, false), (Edge{false, false, true}));

    // Latched, then the focus goes: let go.
    press(Key::F, true);
    press(Key::F, false);
    in.loseFocus();
    in.beginFrame();
    EXPECT_EQ(keyEdge(in, Key::F), (Edge{false, false, true}));
    in.endFrame();

    // Latched, then toggling is switched off: let go too.
    press(Key::F, true);
    press(Key::F, false);
    in.setToggledKeys({});
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld(Key::F));
    in.endFrame();
}

TEST(InputLabels, TheLabelerNamesKeysAndTheGamesNamesFillIn) {
    Input in;
    EXPECT_EQ(in.keyLabel(Key::W), "W");
    in.setKeyLabeler([](Key k) { return k == Key::W ? std::string("Z") : std::string(); });
    EXPECT_EQ(in.keyLabel(Key::W), "Z");
    EXPECT_EQ(in.keyLabel(Key::LeftShift), "LeftShift");
    in.setKeyLabeler(nullptr);
    EXPECT_EQ(in.keyLabel(Key::W), "W");
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
    for (std::size_t i = 1; i < std::size_t(Key::Count); ++i) {
        Key k = Key(i);
        std::string_view name = keyName(k);
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find(' '), std::string_view::npos) << "names are single words for scripts";
        ASSERT_TRUE(keyFromName(name).has_value());
        EXPECT_EQ(*keyFromName(name), k);
    }
}

TEST(KeyNames, NamesAndAliases) {
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"W", Key::W},           {"w", Key::W},           {"0", Key::Num0},          {"9", Key::Num9},
        {"Num0", Key::Num0},     {"num7", Key::Num7},     {"Space", Key::Space},     {"space", Key::Space},
        {"Escape", Key::Escape}, {"Esc", Key::Escape},    {"Return", Key::Return},   {"Enter", Key::Return},
        {"LeftShift", Key::LeftShift}, {"RightAlt", Key::RightAlt}, {"F1", Key::F1}, {"F12", Key::F12},
        {"Up", Key::Up},         {"Backspace", Key::Backspace},
        {"", std::nullopt},      {"Unknown", std::nullopt}, {"F13", std::nullopt}, {"WW", std::nullopt},
        {"Shift", std::nullopt}, {" W", std::nullopt},     {"10", std::nullopt},   {"Num10", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyFromName(c.name), c.key);
    }
    EXPECT_EQ(keyName(Key::Num5), "5");
    EXPECT_EQ(keyName(Key::LeftCtrl), "LeftCtrl");
    EXPECT_EQ(keyName(Key::Unknown), "Unknown");
    EXPECT_EQ(keyName(Key(999)), "Unknown");
}

}  // namespace
}  // namespace ash
