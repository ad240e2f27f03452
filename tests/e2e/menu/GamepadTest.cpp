// A gamepad drives the menu and the player: SDL's virtual joystick stands in for a pad, so no
// device is needed. The window opens on the offscreen video driver.
#include "Modules.h"
#include "WindowKit.h"

#include "Scripts/PlayerOptions.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/platform/Window.h>
#include <ash/ui/UiSystem.h>
#include <ash/ui/Widget.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        ash::log::setEcho(false);
        // An offscreen window never has the focus, and SDL drops pad events without it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        ashgrove::installModules(rt, true);
        std::string error;
        ash::platform::WindowOptions o;
        o.vsync = false;
        window = testkit::openTestWindow(rt, o, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        frames(2);
        ASSERT_EQ(window->gamepadCount(), 1) << "the virtual pad is not seen as a game controller";
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_JoystickUpdate();
            rt.frame(kDt);
        }
    }
    void button(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, 1);
        frames(1);
        SDL_JoystickSetVirtualButton(joystick, b, 0);
        frames(2);
    }

    ash::log::Capture log;
    // The runtime and its window live until the process ends: closing them unloads Mesa's driver
    // with memory it never frees, which the leak checker can then no longer tell from ours.
    static inline ash::Runtime* kept = nullptr;
    ash::Runtime& rt = *(kept = new ash::Runtime(std::make_unique<ash::Prefs>()));
    ash::platform::Window* window = nullptr;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(Gamepad, TheDPadAndAChooseInTheMenuAndTheSticksMoveThePlayer) {
    ASSERT_TRUE(rt.loadSceneNow("Menu"));
    frames(2);
    // Down from Start moves the focus off it and Up brings it back; A starts the game.
    auto& ui = rt.scene().service<ash::UiSystem>();
    ash::Widget* first = ui.focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "Continue");
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(ui.focused(), first);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(ui.focused(), first);
    button(SDL_CONTROLLER_BUTTON_A);
    frames(1);
    ASSERT_EQ(rt.scene().name(), "IntroScene");
    button(SDL_CONTROLLER_BUTTON_START);  // Escape: skip the intro
    frames(1);
    ASSERT_EQ(rt.scene().name(), "Scene");
    frames(10);

    ash::SceneObject* player = rt.scene().find("Player");
    ASSERT_NE(player, nullptr);
    const ash::Vec3 start = player->transform().position();
    const ash::Vec3 ahead = player->transform().forward();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // stick forward
    frames(20);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    frames(2);
    EXPECT_GT(glm::dot(player->transform().position() - start, ahead), 0.5f);

    const ash::Quat facing = player->transform().rotation();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // look right
    frames(10);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frames(2);
    EXPECT_LT(std::abs(glm::dot(player->transform().rotation(), facing)), 0.999f);
}

}  // namespace

namespace {

// The player's own pad buttons: with Interact moved to X, X interacts (E) and A, which X's action
// took in the swap, works free (F); on the menu A still chooses.
TEST_F(Gamepad, AMovedButtonPressesItsNewActionsKey) {
    rt.prefs().setInt("Pad.Interact", SDL_CONTROLLER_BUTTON_X);
    rt.prefs().setInt("Pad.Free", SDL_CONTROLLER_BUTTON_A);
    ashgrove::PlayerOptions::apply(rt);
    struct Case {
        SDL_GameControllerButton button;
        ash::Key presses, notPressed;
    } cases[] = {{SDL_CONTROLLER_BUTTON_X, ash::Key::E, ash::Key::F}, {SDL_CONTROLLER_BUTTON_A, ash::Key::F, ash::Key::E},
                 {SDL_CONTROLLER_BUTTON_B, ash::Key::C, ash::Key::E}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.button));
        SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        frames(1);
        EXPECT_TRUE(rt.input().keyHeld(c.presses));
        EXPECT_FALSE(rt.input().keyHeld(c.notPressed));
        SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        frames(1);
    }
}

}  // namespace
