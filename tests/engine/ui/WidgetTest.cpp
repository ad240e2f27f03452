// Widget state and change notifications: toggles, sliders, dropdowns, buttons, bindings.
#include "UiKit.h"

#include <ash/scene/SceneFile.h>

#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <utility>
#include <vector>

using ash::Vec2;
using uitest::Recorder;
using uitest::Ui;

namespace {

ash::MethodBinding bind(ash::Component& target, std::string method) {
    ash::MethodBinding b;
    b.target = ash::Ref<ash::Component>(target);
    b.method = std::move(method);
    return b;
}

// A recorder on its own object, for bindings.
Recorder& listener(Ui& u, const std::string& label) {
    auto& r = u.scene().create(label).addComponent<Recorder>();
    r.label = label;
    return r;
}

TEST(Toggle, NotifiesOnlyOnChangeAndNotWhenSetSilently) {
    Ui u;
    auto& o = u.box("T", {100, 100}, {40, 40});
    auto& mark = *u.box("Mark", {0, 0}, {40, 40}, &o).getComponent<ash::Image>();
    auto& t = o.addComponent<ash::Toggle>();
    t.checkmark = ash::Ref<ash::Image>(mark);
    Recorder& r = listener(u, "menu");
    t.onValueChanged.push_back(bind(r, "Hit"));
    std::vector<bool> seen;
    t.changed.add([&](bool on) { seen.push_back(on); });
    u.frame();
    EXPECT_FALSE(mark.enabled());  // off: the mark is hidden

    t.setIsOn(true);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(mark.enabled());
    t.setIsOn(true);  // no change
    t.setIsOnWithoutNotify(false);
    EXPECT_FALSE(mark.enabled());
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(seen, std::vector<bool>{true});

    u.tap(0, {120, 120});  // a click flips it
    u.frame();
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(r.calls, 2);
    t.interactable = false;
    u.tap(0, {120, 120});
    u.key(ash::Key::Return);
    u.frame();
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(r.calls, 2);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST(Toggle, ListenersSeeTheNewState) {
    Ui u;
    auto& t = u.box("T", {100, 100}, {40, 40}).addComponent<ash::Toggle>();
    bool stateSeen = false;
    t.changed.add([&](bool) { stateSeen = t.isOn(); });
    t.setIsOn(true);
    EXPECT_TRUE(stateSeen);
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
    bool notified;
};

class SliderValue : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderValue, IsClampedRoundedAndNotifiedOnChange) {
    const SliderCase& c = GetParam();
    Ui u;
    auto& s = u.box("S", {100, 100}, {200, 20}).addComponent<ash::Slider>();
    s.setRange(c.min, c.max);
    s.setWholeNumbers(c.whole);
    s.setValueWithoutNotify(c.min);
    int calls = 0;
    float last = -99;
    s.changed.add([&](float v) {
        ++calls;
        last = v;
    });
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected);
    EXPECT_EQ(calls, c.notified ? 1 : 0);
    EXPECT_FLOAT_EQ(last, c.notified ? c.expected : -99);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderValue,
    ::testing::Values(SliderCase{"inside", 0, 1, false, 0.5f, 0.5f, true},
                      SliderCase{"aboveMax", 0, 1, false, 2, 1, true},
                      SliderCase{"belowMinIsNoChange", 0, 1, false, -1, 0, false},
                      SliderCase{"wholeRoundsDown", 1, 4, true, 2.4f, 2, true},
                      SliderCase{"wholeRoundsUp", 1, 4, true, 2.6f, 3, true},
                      SliderCase{"wholeAboveMax", 1, 4, true, 9, 4, true},
                      SliderCase{"notANumber", 1, 4, false, std::numeric_limits<float>::quiet_NaN(), 1, false},
                      SliderCase{"reversedRangeIsOrdered", 5, 2, false, 3, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Slider, RangeChangesReclampAndNotify) {
    Ui u;
    auto& s = u.box("S", {100, 100}, {200, 20}).addComponent<ash::Slider>();
    s.setRange(0, 10);
    s.setValue(8);
    int calls = 0;
    s.changed.add([&](float) { ++calls; });
    s.setRange(0, 5);
    EXPECT_FLOAT_EQ(s.value(), 5);
    EXPECT_EQ(calls, 1);
    s.setRange(0, 20);  // the value fits: nothing to tell
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.25f);
}

struct SliderRig {
    Ui u;
    ash::Slider* s;
    ash::RectLayout* fill;
    ash::RectLayout* handle;
    SliderRig() {
        auto& o = u.box("Slider", {100, 100}, {200, 20});
        auto& track = u.box("Track", {0, 0}, {0, 0}, &o, false);
        auto& tr = *track.getComponent<ash::RectLayout>();
        tr.anchorMin = {0, 0};
        tr.anchorMax = {1, 1};
        fill = u.box("Fill", {0, 0}, {0, 0}, &track).getComponent<ash::RectLayout>();
        handle = u.box("Handle", {0, 0}, {10, 20}, &track).getComponent<ash::RectLayout>();
        handle->pivot = {0.5f, 0};
        s = &o.addComponent<ash::Slider>();
        s->fillRect = ash::Ref<ash::RectLayout>(fill);
        s->handleRect = ash::Ref<ash::RectLayout>(handle);
        s->setRange(0, 4);
        u.frame();
    }
};

TEST(Slider, PressAndDragSetTheValueAlongTheTrack) {
    SliderRig r;
    std::vector<float> seen;
    r.s->changed.add([&](float v) { seen.push_back(v); });
    r.u.press(3, {150, 110});  // a quarter along
    r.u.frame();
    EXPECT_NEAR(r.s->value(), 1, 1e-4f);
    r.u.drag(3, {250, 300});  // three quarters, far above the slider: still held
    r.u.frame();
    EXPECT_NEAR(r.s->value(), 3, 1e-4f);
    r.u.drag(3, {900, 110});  // beyond the end
    r.u.release(3, {900, 110});
    r.u.frame();
    EXPECT_FLOAT_EQ(r.s->value(), 4);
    EXPECT_EQ(seen.size(), 3u);
    // The fill reaches the value and the handle sits on it.
    EXPECT_FLOAT_EQ(r.fill->anchorMax.x, 1);
    EXPECT_NEAR(r.handle->screenRect().center().x, 300, 1e-3f);
    r.s->setValue(2);
    EXPECT_NEAR(r.fill->screenRect().max.x, 200, 1e-3f);
    EXPECT_NEAR(r.handle->screenRect().center().x, 200, 1e-3f);
}

TEST(Slider, ReversedDirectionAndNonInteractable) {
    SliderRig r;
    r.s->direction = ash::SliderDirection::RightToLeft;
    r.u.tap(0, {150, 110});  // a quarter from the left is three quarters from the right
    r.u.frame();
    EXPECT_NEAR(r.s->value(), 3, 1e-4f);
    EXPECT_NEAR(r.fill->screenRect().min.x, 150, 1e-3f);
    r.s->interactable = false;
    r.u.tap(0, {280, 110});
    r.u.frame();
    EXPECT_NEAR(r.s->value(), 3, 1e-4f);
}

TEST(Slider, KeysStepTheFocusedSlider) {
    SliderRig r;
    r.s->setWholeNumbers(true);
    r.u.key(ash::Key::Tab);
    r.u.frame();
    ASSERT_EQ(r.u.ui().focused(), r.s);
    r.u.key(ash::Key::Right);
    r.u.frame();
    r.u.key(ash::Key::Right);
    r.u.frame();
    EXPECT_FLOAT_EQ(r.s->value(), 2);
    r.u.key(ash::Key::Left);
    r.u.frame();
    EXPECT_FLOAT_EQ(r.s->value(), 1);
}

struct DropdownRig {
    Ui u;
    ash::Dropdown* d;
    ash::Text* caption;
    std::vector<int> seen;
    DropdownRig() {
        auto& o = u.box("Quality", {100, 400}, {200, 30});
        caption = &u.box("Label", {0, 0}, {200, 30}, &o, false).addComponent<ash::Text>();
        d = &o.addComponent<ash::Dropdown>();
        d->options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
        d->captionText = ash::Ref<ash::Text>(caption);
        d->changed.add([this](int i) { seen.push_back(i); });
        u.frame();
    }
    // The middle of option row i of the open list (rows of 30 px below the dropdown).
    static Vec2 row(int i) { return {200, 400 - 30.0f * float(i) - 15}; }
};

// Where the open list goes (six rows of 30 px, 180 in all) for a drop-down 30 px tall at `y`
// on a screen `height` tall, in screen pixels; a row in it is chosen where it is drawn.
struct ListPlaceCase {
    const char* name;
    int height;
    float y;
    float bottom, top;
};

class DropdownListPlace : public ::testing::TestWithParam<ListPlaceCase> {};

TEST_P(DropdownListPlace, OpensBelowElseAboveElseAsLowAsTheScreenAllows) {
    const ListPlaceCase& c = GetParam();
    Ui u;
    ash::render::Screen::setSize(800, c.height);
    auto& o = u.box("Quality", {100, c.y}, {200, 30});
    auto& d = o.addComponent<ash::Dropdown>();
    d.options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    u.frame();
    d.open();
    u.frame();
    const ash::UiRect list = u.canvas->canvasToScreen().apply(d.listRect());
    EXPECT_NEAR(list.min.y, c.bottom, 1e-3f);
    EXPECT_NEAR(list.max.y, c.top, 1e-3f);
    EXPECT_NEAR(list.min.x, 100, 1e-3f);
    EXPECT_NEAR(list.max.x, 300, 1e-3f);
    const float row = (c.top - c.bottom) / 6;
    u.tap(0, {200, c.top - 4.5f * row});  // the fifth row's middle
    u.frame();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, DropdownListPlace,
    ::testing::Values(ListPlaceCase{"below", 720, 400, 220, 400}, ListPlaceCase{"aboveNearTheBottom", 720, 100, 130, 310},
                      ListPlaceCase{"neitherSideRaisedOntoTheScreen", 300, 100, 0, 180},
                      ListPlaceCase{"shorterScreenThanTheListSqueezed", 150, 60, 0, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dropdown, SelectionIsClampedAndTheCaptionFollows) {
    DropdownRig r;
    EXPECT_EQ(r.caption->text, "Very Low");
    r.d->setValue(3);
    EXPECT_EQ(r.d->value(), 3);
    EXPECT_EQ(r.caption->text, "High");
    r.d->setValue(42);
    EXPECT_EQ(r.d->value(), 5);
    r.d->setValue(-3);
    EXPECT_EQ(r.d->value(), 0);
    r.d->setValueWithoutNotify(2);
    r.d->setValue(2);
    EXPECT_EQ(r.seen, (std::vector<int>{3, 5, 0}));
    r.d->options.clear();
    r.d->setValue(4);
    EXPECT_EQ(r.d->value(), 0);
    r.d->open();
    EXPECT_FALSE(r.d->isOpen());  // nothing to choose
}

TEST(Dropdown, ClickOpensTheListAndARowPicksAnOption) {
    DropdownRig r;
    r.u.tap(0, {150, 415});
    r.u.frame();
    ASSERT_TRUE(r.d->isOpen());
    EXPECT_EQ(r.u.ui().openDropdown(), r.d);
    r.u.press(0, DropdownRig::row(4));
    r.u.frame();
    EXPECT_TRUE(r.d->isOpen());  // chosen on release
    r.u.release(0, DropdownRig::row(4));
    r.u.frame();
    EXPECT_FALSE(r.d->isOpen());
    EXPECT_EQ(r.d->value(), 4);
    EXPECT_EQ(r.caption->text, "Very High");
    EXPECT_EQ(r.seen, std::vector<int>{4});
}

TEST(Dropdown, APressElsewhereClosesTheListWithoutChoosing) {
    DropdownRig r;
    auto& button = r.u.box("Button", {600, 600}, {100, 40}).addComponent<ash::Button>();
    int clicks = 0;
    button.clicked.add([&] { ++clicks; });
    r.d->open();
    r.u.tap(0, {650, 620});  // on the button: only closes the list
    r.u.frame();
    EXPECT_FALSE(r.d->isOpen());
    EXPECT_EQ(clicks, 0);
    r.d->open();
    r.u.press(0, DropdownRig::row(2));
    r.u.release(0, DropdownRig::row(3));  // let go on another row: no choice
    r.u.frame();
    EXPECT_TRUE(r.seen.empty());
    EXPECT_TRUE(r.d->isOpen());
    r.u.tap(0, {650, 620});
    r.u.frame();
    EXPECT_EQ(clicks, 0);  // that press closed the list
    r.u.tap(0, {650, 620});
    r.u.frame();
    EXPECT_EQ(clicks, 1);
}

TEST(Dropdown, KeyboardOpensMovesAndPicks) {
    DropdownRig r;
    r.u.key(ash::Key::Tab);
    r.u.frame();
    r.u.key(ash::Key::Return);
    r.u.frame();
    ASSERT_TRUE(r.d->isOpen());
    r.u.key(ash::Key::Down);
    r.u.frame();
    r.u.key(ash::Key::Down);
    r.u.frame();
    EXPECT_EQ(r.d->highlighted(), 2);
    r.u.key(ash::Key::Return);
    r.u.frame();
    EXPECT_FALSE(r.d->isOpen());
    EXPECT_EQ(r.d->value(), 2);
    r.u.key(ash::Key::Right);  // closed and focused: steps the choice
    r.u.frame();
    EXPECT_EQ(r.d->value(), 3);
    EXPECT_EQ(r.seen, (std::vector<int>{2, 3}));
}

TEST(Button, ClickRunsBindingsAndCallbacksOnlyWhenInteractable) {
    Ui u;
    auto& b = u.box("Resume", {100, 100}, {200, 50}).addComponent<ash::Button>();
    Recorder& target = listener(u, "gc");
    b.onClick.push_back(bind(target, "Hit"));
    int calls = 0;
    b.clicked.add([&] { ++calls; });
    u.tap(0, {150, 120});
    u.frame();
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(calls, 1);
    u.press(0, {150, 120});
    u.release(0, {500, 500});  // let go outside: no click
    u.frame();
    EXPECT_EQ(calls, 1);
    b.interactable = false;
    u.tap(0, {150, 120});
    u.frame();
    b.click();
    EXPECT_EQ(calls, 1);
    b.interactable = true;
    b.click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(target.calls, 2);
}

TEST(Button, PressAndReleaseServeHoldButtons) {
    Ui u;
    auto& b = u.box("Fire", {100, 100}, {100, 100}).addComponent<ash::Button>();
    Recorder& gun = listener(u, "gun");
    b.onPress.push_back(bind(gun, "Hit"));
    std::vector<std::string> seen;
    b.pressed.add([&] { seen.push_back("press"); });
    b.released.add([&] { seen.push_back("release"); });
    b.clicked.add([&] { seen.push_back("click"); });
    u.press(0, {150, 150});
    u.frame();
    u.press(1, {120, 120});  // a second finger on the same button
    u.frame();
    u.release(0, {150, 150});
    u.frame();
    EXPECT_EQ(seen, std::vector<std::string>{"press"});
    u.release(1, {400, 400});  // the last finger lets go outside
    u.frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"press", "release"}));
    EXPECT_EQ(gun.calls, 1);
}

TEST(Button, ListenersOfDestroyedOwnersAreDropped) {
    Ui u;
    auto& b = u.box("B", {100, 100}, {100, 100}).addComponent<ash::Button>();
    Recorder& owner = listener(u, "owner");
    int calls = 0;
    b.clicked.add(owner, [&] { ++calls; });
    const int id = b.clicked.add([&] { calls += 10; });
    b.click();
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(b.clicked.remove(id));
    u.scene().destroy(owner.object());
    u.frame();
    b.click();
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(b.clicked.empty());
}

TEST(Button, ABindingWithoutTargetOrMethodLogsAndTheRestStillRun) {
    Ui u;
    ash::log::Capture log;
    auto& b = u.box("B", {100, 100}, {100, 100}).addComponent<ash::Button>();
    Recorder& r = listener(u, "r");
    b.onClick.push_back(bind(r, "NoSuchMethod"));
    b.onClick.push_back(ash::MethodBinding{});
    b.onClick.push_back(bind(r, "Hit"));
    b.click();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(log.count(ash::log::Level::Error), 2);
}

TEST(Widgets, BuiltFromASceneFileWithBindings) {
    Ui u;
    const char* text = R"({
      "objects": [
        {"name": "Menu", "components": [{"kind": "UiRecorder", "label": "menu"}]},
        {"name": "Canvas", "components": [{"kind": "Canvas", "scaleWithScreen": false}], "children": [
          {"name": "Start", "components": [
            {"kind": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 50]},
            {"kind": "Image", "color": "#202020"},
            {"kind": "Button", "onClick": [{"target": "Menu", "method": "Hit"}]}
          ], "children": [
            {"name": "Label", "components": [{"kind": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                             {"kind": "Text", "text": "Ba\u015fla", "alignment": "Center"}]}
          ]},
          {"name": "Nightmare", "components": [
            {"kind": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 200], "sizeDelta": [40, 40]},
            {"kind": "Image"},
            {"kind": "Toggle", "isOn": true, "onValueChanged": [{"target": "Menu", "method": "Hit"}]}
          ]}
        ]}
      ]
    })";
    std::string error;
    auto bp = ash::scene::read(u.rt, text, "menu.json", error);
    ASSERT_NE(bp, nullptr) << error;
    u.rt.setScene(std::make_unique<ash::Scene>(u.rt, "Menu"));
    bp->build(u.rt.scene());
    u.frame();
    auto* menu = u.scene().find("Menu")->getComponent<Recorder>();
    auto* toggle = u.scene().find("Nightmare")->getComponent<ash::Toggle>();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(menu->calls, 0);  // loading notifies nothing
    u.tap(0, {150, 120});       // on the label: it is no raycast target, the button gets it
    u.tap(1, {110, 210});
    u.frame();
    EXPECT_EQ(menu->calls, 2);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(u.scene().find("Label")->getComponent<ash::Text>()->text, "Ba\xC5\x9F" "la");
}

// A label with a smallest size shrinks until it fits its box with no word cut between letters;
// without one (or when it already fits) it keeps its size.
TEST(TextFit, ShrinksUntilTheWordsFitTheirBox) {
    struct Case {
        const char* text;
        Vec2 box;
        float minSize;
        bool shrinks;
    };
    const Case cases[] = {
        {"Hall", {200, 40}, 8, false},                 // fits at once
        {"Master bedroom", {90, 60}, 8, true},         // two lines, then smaller
        {"Master bedroom", {110, 70}, 8, false},       // two lines at its own size
        {"Conservatory", {60, 40}, 6, true},           // one long word: smaller, never cut
        {"Conservatory", {60, 40}, 0, false},          // no smallest size: as written
        {"Guest\nbedroom", {70, 60}, 6, true},         // a line break of its own is no cut word
    };
    // Whether a wrapped line starts inside a word: its first letter follows a letter in the text
    // (the layout leaves out the space it breaks at and the text's line breaks).
    auto cutsAWord = [](const ash::TextLayout& l, std::string_view text) {
        std::size_t k = 0;
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            const auto first = std::size_t(l.lines[i].first);
            for (std::size_t g = (i == 0 ? 0 : std::size_t(l.lines[i - 1].first)); g <= first && g < l.glyphs.size();
                 ++g) {
                while (k < text.size() && char32_t(text[k]) != l.glyphs[g].codepoint) ++k;
                if (g == first && i > 0 && k > 0 && text[k - 1] != ' ' && text[k - 1] != '\n') return true;
                if (g < first) ++k;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        Ui u;
        auto& t = u.box("Label", {0, 0}, c.box, nullptr, false).addComponent<ash::Text>();
        t.text = c.text;
        t.fontSize = 24;
        t.wrap = true;
        t.minFontSize = c.minSize;
        const ash::TextLayout& l = t.layout();
        ASSERT_FALSE(l.glyphs.empty()) << c.text;
        if (!c.shrinks) {
            EXPECT_FLOAT_EQ(t.usedFontSize(), 24) << c.text;
            continue;
        }
        EXPECT_LT(t.usedFontSize(), 24) << c.text;
        EXPECT_GE(t.usedFontSize(), c.minSize) << c.text;
        EXPECT_LE(l.bounds.width(), c.box.x + 0.01f) << c.text;
        EXPECT_LE(l.bounds.height(), c.box.y + 0.01f) << c.text;
        EXPECT_FALSE(cutsAWord(l, c.text)) << c.text;
        // Not smaller than it needs: a tenth larger no longer fits.
        auto& bigger = u.box("Bigger", {0, 100}, c.box, nullptr, false).addComponent<ash::Text>();
        bigger.text = c.text;
        bigger.fontSize = t.usedFontSize() * 1.1f;
        const ash::TextLayout& b = bigger.layout();
        EXPECT_TRUE(cutsAWord(b, c.text) || b.bounds.width() > c.box.x || b.bounds.height() > c.box.y) << c.text;
    }
    // Changing the text lays it out again at its own best size.
    Ui u;
    auto& t = u.box("Label", {0, 0}, {60, 40}, nullptr, false).addComponent<ash::Text>();
    t.minFontSize = 6;
    t.text = "Conservatory";
    const float small = t.usedFontSize();
    t.text = "Hall";
    EXPECT_GT(t.usedFontSize(), small);
}

}  // namespace
