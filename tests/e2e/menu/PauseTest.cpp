// The pause screen of the real house: every way into it (Escape, the window losing the focus,
// the touch pause button) stops the game, shows the screen with Resume focused, and waits for
// the player; Return then resumes.
#include "Modules.h"
#include "SceneKit.h"

#include "Scripts/GameController.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/ui/Button.h>
#include <ash/ui/UiSystem.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct House {
    ash::log::Capture log;
    ash::Runtime rt{std::make_unique<ash::Prefs>()};
    explicit House(bool touch) {
        ash::log::setEcho(false);
        rt.platform().touch = touch;
        installModules(rt);
        EXPECT_TRUE(rt.loadSceneNow("Scene"));
        frames(5);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    void tap(ash::Key k) {
        rt.input().keyEvent(k, true);
        frames(1);
        rt.input().keyEvent(k, false);
        frames(1);
    }
    ash::SceneObject* at(const std::string& path) { return testkit::objectAt(rt.scene(), path); }
    bool paused() { return rt.time().scale() == 0; }
    bool screenShown() { return at("UI/SensMenu")->activeInHierarchy(); }
    ash::Widget* focus() { return rt.scene().service<ash::UiSystem>().focused(); }
};

TEST(Pause, EveryWayInFocusesResumeAndWaitsForThePlayer) {
    struct Way {
        const char* name;
        bool touch;
        std::function<void(House&)> pause;
    };
    const Way ways[] = {
        {"Escape", false, [](House& h) { h.tap(ash::Key::Escape); }},
        {"focus lost", false, [](House& h) { h.rt.input().loseFocus(); h.frames(1); }},
        {"focus lost, touch", true, [](House& h) { h.rt.input().loseFocus(); h.frames(1); }},
        {"pause button", true, [](House& h) { GameController::Instance->StopMenu(); h.frames(1); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        House h(w.touch);
        ASSERT_FALSE(h.paused());
        w.pause(h);
        h.frames(1);
        EXPECT_TRUE(h.paused());
        ASSERT_TRUE(h.screenShown());
        auto* resume = h.at("UI/SensMenu/Options/Nav/ResumeButton");
        ASSERT_NE(resume, nullptr);
        EXPECT_EQ(h.focus(), resume->getComponent<ash::Button>());
        EXPECT_FALSE(h.rt.input().cursorLocked());

        // Nothing but the player ends it: two seconds of frames, another focus loss.
        const double gameTime = h.rt.time().now();
        h.frames(120);
        h.rt.input().loseFocus();
        h.frames(2);
        EXPECT_TRUE(h.paused());
        EXPECT_DOUBLE_EQ(h.rt.time().now(), gameTime);

        h.tap(ash::Key::Return);  // the focused Resume
        EXPECT_FALSE(h.paused());
        h.frames(1);
        EXPECT_FALSE(h.screenShown());
        EXPECT_EQ(h.log.count(ash::log::Level::Error), 0u);
    }
}

TEST(Pause, FocusLostReleasesHeldKeysSoThePlayerStopsWalking) {
    House h(false);
    h.rt.input().keyEvent(ash::Key::W, true);
    h.frames(10);
    ASSERT_TRUE(h.rt.input().keyHeld(ash::Key::W));
    h.rt.input().loseFocus();
    h.frames(1);
    EXPECT_FALSE(h.rt.input().keyHeld(ash::Key::W));
    EXPECT_TRUE(h.paused());
}

}  // namespace
