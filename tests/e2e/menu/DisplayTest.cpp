// The stored window mode and vsync reach a real window (SDL's offscreen driver), follow the
// store while the game runs, and a mode chosen with Alt+Return is stored for the next start.
#include "DisplayPrefs.h"
#include "Modules.h"
#include "WindowKit.h"

#include "Scripts/PrefKeys.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/platform/Window.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ashgrove;
using ash::platform::WindowMode;

namespace {

// Named a screenshot test: it opens a GL context on the software driver (see scripts/sanitize.sh).
class WindowModeScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        ash::log::setEcho(false);
        installModules(rt, true);
        std::string error;
        window = testkit::openTestWindow(rt, {}, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
    }
    ash::Runtime rt{std::make_unique<ash::Prefs>()};
    ash::platform::Window* window = nullptr;
};

TEST_F(WindowModeScreenshot, TheStoredModeAndVsyncReachTheWindowAndFollowTheStore) {
    struct Step {
        int mode, vsync;
        WindowMode expected;
    } steps[] = {{2, 1, WindowMode::Borderless}, {0, 0, WindowMode::Windowed}, {1, 1, WindowMode::Fullscreen},
                 {7, 0, WindowMode::Windowed}};  // out of range: windowed
    DisplayPrefs d{rt, *window};
    for (const auto& s : steps) {
        SCOPED_TRACE("WindowMode " + std::to_string(s.mode));
        PrefKeys::WindowMode.write(rt.prefs(), s.mode);
        PrefKeys::VSync.write(rt.prefs(), s.vsync);
        d.follow();
        EXPECT_EQ(window->mode(), s.expected);
        EXPECT_EQ(window->fullscreen(), s.expected != WindowMode::Windowed);
        EXPECT_EQ(window->vsync(), s.vsync == 1);
    }
    EXPECT_EQ(PrefKeys::WindowMode.read(rt.prefs()), 7) << "following the store does not rewrite it";
}

TEST_F(WindowModeScreenshot, AModeChosenWithAltReturnIsStored) {
    DisplayPrefs d{rt, *window};
    d.follow();
    ASSERT_EQ(window->mode(), WindowMode::Windowed);
    window->setFullscreen(true);  // what Alt+Return does
    d.follow();
    EXPECT_EQ(PrefKeys::WindowMode.read(rt.prefs()), 2);
    d.follow();
    EXPECT_EQ(window->mode(), WindowMode::Borderless) << "and kept";
}

}  // namespace
