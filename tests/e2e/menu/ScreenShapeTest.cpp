// Every screen of the game on every screen shape: the real scenes laid out for a table of window
// sizes (4:3 to 21:9, phones in landscape and upright), on the desktop and in touch mode. What
// is checked comes from the run's report (its "ui" section), as a scripted run would see it:
// every widget on the screen and inside the safe area, no two controls or labels overlapping,
// shades and backdrops out to the screen's edges, and in touch mode every control at least
// 48 dp on each side.
#include "Modules.h"
#include "SceneKit.h"

#include "Scripts/GameController.h"
#include "Scripts/MenuController.h"
#include "Scripts/PauseMenu.h"
#include "Scripts/TouchPages.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Screen.h>
#include <ash/scene/SceneFile.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/ScreenMetrics.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ashgrove;
using nlohmann::json;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Shape {
    const char* name;
    int width, height;
    float pixelsPerDp;
    ash::ui::SafeInsets insets;
};

// Phones: a 20:9 and a 19.5:9 screen of about 420 dpi with a camera cut-out at one end, a small
// 19.5:9 one (844 x 390 dp) held sideways, with a notch at both ends and the home bar below, and
// the commonest phone of all, 640 x 360 dp; a 4:3 tablet.
const Shape kShapes[] = {
    {"4:3", 1024, 768, 1, {}},
    {"16:10", 1280, 800, 1, {}},
    {"16:9", 1280, 720, 1, {}},
    {"21:9", 2560, 1080, 1, {}},
    {"20:9 phone", 2400, 1080, 2.625f, {100, 0, 0, 0}},
    {"19.5:9 phone", 2340, 1080, 2.75f, {0, 90, 0, 0}},
    {"9:20 upright phone", 1080, 2400, 2.625f, {0, 0, 0, 100}},
    {"small 19.5:9 phone", 2532, 1170, 3, {141, 141, 63, 0}},
    {"16:9 phone 640x360 dp", 1920, 1080, 3, {}},
    {"4:3 tablet", 2048, 1536, 2, {}},
};

struct Box {
    std::string path, kind;
    bool interactive = false;
    float x = 0, y = 0, w = 0, h = 0;
    float opacity = 1;
    bool blocksPointers = true;
    float right() const { return x + w; }
    float top() const { return y + h; }
};

struct Layout {
    float width = 0, height = 0, ppd = 1;
    Box safe;
    std::vector<Box> boxes;  // back to front
};

// The report's "ui" section, read back.
Layout readLayout(const ash::Scene& scene) {
    const json doc = json::parse(ash::scene::report(scene));
    const json& ui = doc.at("ui");
    Layout l;
    l.width = ui.at("screen")[0].get<float>();
    l.height = ui.at("screen")[1].get<float>();
    l.ppd = ui.at("pixelsPerDp").get<float>();
    const json& s = ui.at("safeArea");
    l.safe = {"safe", "", false, s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>()};
    for (const json& w : ui.at("widgets")) {
        const json& r = w.at("screenRect");
        l.boxes.push_back({w.at("path").get<std::string>(), w.at("kind").get<std::string>(), w.at("interactive").get<bool>(),
                           r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>(),
                           w.at("opacity").get<float>(), w.at("blocksPointers").get<bool>()});
    }
    return l;
}

bool inside(const Box& b, float x0, float y0, float x1, float y1) {
    constexpr float e = 0.5f;
    return b.x >= x0 - e && b.y >= y0 - e && b.right() <= x1 + e && b.top() <= y1 + e;
}

float overlapArea(const Box& a, const Box& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.top(), b.top()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool related(const Box& a, const Box& b) {
    auto under = [](const std::string& p, const std::string& q) {
        return p.size() > q.size() && p.compare(0, q.size() + 1, q + "/") == 0;
    };
    return under(a.path, b.path) || under(b.path, a.path);
}

// Checks one screen; returns the faults found, one per line.
std::string check(const Layout& l, bool touch) {
    std::string faults;
    const float screenArea = l.width * l.height;
    // What the player sees: labels, controls and pads. Plain groups carry nothing to see, and a
    // surface covering a quarter of the screen or more (a shade, the look pad, a full-screen
    // panel) is a background that the others lie on.
    // A panel that hides and blocks what lies under it (the pause screen, the turn-the-device
    // screen) leaves only what is drawn over it to check.
    auto panel = [&](const Box& b) { return b.opacity >= 0.5f && b.blocksPointers && b.w * b.h >= l.safe.w * l.safe.h * 0.9f; };
    const Box screen{"screen", "", false, 0, 0, l.width, l.height};
    auto covered = [&](std::size_t i) {
        const float shown = overlapArea(screen, l.boxes[i]);  // what is off the screen is not seen anyway
        for (std::size_t j = i + 1; j < l.boxes.size(); ++j) {
            const Box& p = l.boxes[j];
            if (panel(p) && !related(p, l.boxes[i]) && overlapArea(p, l.boxes[i]) >= shown - 1) return true;
        }
        return false;
    };
    std::vector<const Box*> seen;
    for (std::size_t i = 0; i < l.boxes.size(); ++i) {
        const Box& b = l.boxes[i];
        // A shade or backdrop over the safe area goes on to the screen's edges: a band of the
        // room beside a phone's notch must not show through a pause screen or a black page.
        if (panel(b) && overlapArea(b, screen) < l.width * l.height - 1)
            faults += b.path + " leaves the screen's edges uncovered\n";
        if (b.kind.empty() || b.kind == "Image") continue;
        if (b.w * b.h >= screenArea * 0.25f) continue;
        if (covered(i)) continue;
        // A widget whose plate is switched off (the trap button until a trap holds the player)
        // is neither seen nor hit.
        const bool control = b.kind == "Button" || b.kind == "Toggle" || b.kind == "Slider" || b.kind == "Dropdown";
        if (control && b.opacity == 0 && !b.blocksPointers) continue;
        seen.push_back(&b);
    }
    for (const Box* b : seen) {
        if (!inside(*b, 0, 0, l.width, l.height))
            faults += b->path + " is off the screen\n";
        else if (!inside(*b, l.safe.x, l.safe.y, l.safe.right(), l.safe.top()))
            faults += b->path + " is outside the safe area\n";
        if (touch && b->interactive) {
            const float least = ash::ui::kTouchTargetDp * l.ppd - 0.5f;
            if (b->w < least || b->h < least)
                faults += b->path + " is under 48 dp for a finger (" + std::to_string(int(b->w / l.ppd)) + " x " +
                          std::to_string(int(b->h / l.ppd)) + " dp)\n";
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j)
            if (!related(*seen[i], *seen[j]) && overlapArea(*seen[i], *seen[j]) > 1)
                faults += seen[i]->path + " overlaps " + seen[j]->path + "\n";
    return faults;
}

struct Game {
    ash::log::Capture log;
    ash::Runtime rt{std::make_unique<ash::Prefs>()};
    Game(const Shape& s, bool touch) {
        ash::log::setEcho(false);
        rt.platform().touch = touch;
        installModules(rt);
        ash::render::Screen::setSize(s.width, s.height);
        ash::ui::setPixelsPerDp(s.pixelsPerDp);
        ash::ui::setSafeInsets(s.insets);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    ash::SceneObject* at(const std::string& path) { return testkit::objectAt(rt.scene(), path); }
    MenuController* menu() {
        auto* o = at("Menu");
        return o ? o->getComponent<MenuController>() : nullptr;
    }
};

struct Screen {
    const char* name;
    const char* scene;
    std::function<void(Game&)> reach;  // from the scene's first frames to the screen
    bool desktopOnly = false;          // not reachable in touch mode
};

const Screen kScreens[] = {
    {"menu", "Menu", [](Game&) {}},
    {"menu controls", "Menu", [](Game& g) { g.menu()->ShowControls(); }, true},  // key bindings
    {"menu how to play", "Menu", [](Game& g) { g.menu()->ShowHowTo(); }},
    {"menu display and comfort", "Menu", [](Game& g) { g.menu()->ShowDisplay(); }},
    {"menu brightness", "Menu", [](Game& g) { g.menu()->ShowCalibration(); }},
    {"menu gamepad", "Menu", [](Game& g) { g.menu()->ShowPad(); }, true},
    {"intro", "IntroScene", [](Game&) {}},
    {"end", "TrappScen", [](Game&) {}},
    {"house", "Scene", [](Game&) {}},
    {"house, interface at 110 %", "Scene", [](Game& g) { g.rt.prefs().setFloat("UIScale", 1.1f); }},
    {"house, interface at 80 %", "Scene", [](Game& g) { g.rt.prefs().setFloat("UIScale", 0.8f); }},
    {"pause", "Scene", [](Game&) { GameController::Instance->StopMenu(); }},
    {"pause controls", "Scene",
     [](Game& g) {
         GameController::Instance->StopMenu();
         g.frames(2);
         g.at("UI/SensMenu")->getComponent<PauseMenu>()->ShowControls();
     }},
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

// Every screen on the shape, on the desktop and in touch mode, reached and settled.
void forEachScreen(const Shape& shape, const std::function<void(Game&, bool touch)>& look) {
    for (bool touch : {false, true})
        for (const Screen& screen : kScreens) {
            if (touch && screen.desktopOnly) continue;
            SCOPED_TRACE(std::string(screen.name) + ", " + shape.name + (touch ? ", touch" : ", desktop"));
            Game g(shape, touch);
            ASSERT_TRUE(g.rt.loadSceneNow(screen.scene));
            g.frames(2);
            screen.reach(g);
            g.frames(3);
            look(g, touch);
        }
}

TEST_P(ScreenShapes, EveryWidgetOnScreenNoneOverlappingFingerSizedInTouchMode) {
    const Shape& shape = GetParam();
    forEachScreen(shape, [&](Game& g, bool touch) {
        const Layout l = readLayout(g.rt.scene());
        ASSERT_EQ(l.width, float(shape.width));
        ASSERT_FALSE(l.boxes.empty());
        EXPECT_EQ(check(l, touch), "");
    });
}

// Every drop-down list, opened on every page of every screen (a phone's pages turned one by one):
// on the screen, inside the safe area, and in touch mode each option a finger's height.
TEST_P(ScreenShapes, EveryOpenListFitsInsideTheSafeArea) {
    const Shape& shape = GetParam();
    forEachScreen(shape, [&](Game& g, bool touch) {
        // The paged groups on show, and how many pages each has.
        std::vector<TouchPages*> paged;
        for (auto* c : g.rt.scene().allComponents(ash::typeOf<TouchPages>()))
            if (auto* p = static_cast<TouchPages*>(c); p->object().activeInHierarchy() && p->paged()) paged.push_back(p);
        const std::size_t turns = paged.empty() ? 1 : paged.front()->pages.size();
        const ash::ui::SafeInsets in = ash::ui::safeInsets();
        for (std::size_t page = 0; page < turns; ++page) {
            for (auto* c : g.rt.scene().allComponents(ash::typeOf<ash::Dropdown>())) {
                auto* d = static_cast<ash::Dropdown*>(c);
                if (!d->object().activeInHierarchy() || d->options.empty()) continue;
                d->open();
                const ash::Canvas* canvas = ash::rootCanvasOf(d->object());
                ASSERT_NE(canvas, nullptr);
                const ash::UiAffine toScreen = canvas->canvasToScreen();
                const ash::UiRect list = toScreen.apply(d->listRect());
                const ash::UiRect row = toScreen.apply(d->rowRect(0));
                const std::string name = d->object().name() + " (" + std::to_string(d->options.size()) + " options)";
                constexpr float e = 0.5f;
                EXPECT_TRUE(list.min.x >= in.left - e && list.min.y >= in.bottom - e &&
                            list.max.x <= shape.width - in.right + e && list.max.y <= shape.height - in.top + e)
                    << name << " opens at " << list.min.x << "," << list.min.y << " - " << list.max.x << "," << list.max.y;
                if (touch) {
                    EXPECT_GE(row.height(), ash::ui::kTouchTargetDp * shape.pixelsPerDp - e) << name;
                }
                d->close();
            }
            for (TouchPages* p : paged) p->Next();
            g.frames(2);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenShapes, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (*c == ':')
            name += 'x';
        else if (*c == '.')
            name += '_';
    return name;
});

// The checks themselves catch what they are for.
TEST(ScreenShapeCheck, TheCheckFindsOffScreenOverlapsAndSmallTargets) {
    Layout l;
    l.width = 1000;
    l.height = 500;
    l.ppd = 2;
    l.safe = {"safe", "", false, 50, 0, 950, 500};
    l.boxes = {
        {"A", "Button", true, 100, 100, 200, 100},
        {"A/Label", "Text", false, 110, 110, 180, 80},  // inside its button: fine
        {"B", "Text", false, 250, 150, 100, 40},        // over A
        {"C", "Button", true, 900, 10, 150, 120},       // past the right edge
        {"D", "Toggle", true, 10, 300, 60, 60},         // in the notch, and 30 dp wide
        {"Shade", "Image", false, 0, 0, 1000, 500, 0.55f, false},
    };
    const std::string desk = check(l, false), finger = check(l, true);
    EXPECT_NE(desk.find("A overlaps B"), std::string::npos) << desk;
    EXPECT_EQ(desk.find("A overlaps A/Label"), std::string::npos) << desk;
    EXPECT_NE(desk.find("C is off the screen"), std::string::npos) << desk;
    EXPECT_NE(desk.find("D is outside the safe area"), std::string::npos) << desk;
    EXPECT_EQ(desk.find("under 48 dp"), std::string::npos) << desk;
    EXPECT_NE(finger.find("D is under 48 dp"), std::string::npos) << finger;
    EXPECT_EQ(finger.find("A is under"), std::string::npos) << finger;  // 100 x 50 dp

    // A blocking panel over it all (the turn-the-device screen) leaves only its own widgets.
    Layout turned = l;
    std::erase_if(turned.boxes, [](const Box& b) { return b.path == "C"; });  // a panel hides what it covers whole
    turned.boxes.push_back({"Panel", "Image", false, 0, 0, 1000, 500, 0.9f, true});
    turned.boxes.push_back({"Panel/Turn", "Text", false, 300, 300, 300, 50});
    EXPECT_EQ(check(turned, true), "");
    turned.boxes.push_back({"Panel/Over", "Button", true, 400, 310, 20, 20});
    EXPECT_NE(check(turned, false).find("Panel/Turn overlaps Panel/Over"), std::string::npos);
    Layout seeThrough = l;
    seeThrough.boxes.push_back({"Veil", "Image", false, 0, 0, 1000, 500, 0.3f, true});
    EXPECT_NE(check(seeThrough, false).find("A overlaps B"), std::string::npos) << "a faint veil hides nothing";
}

}  // namespace
