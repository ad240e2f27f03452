// The SDL scancodes (USB usage numbers) the game's keys come from, and the gamepad buttons.
#include <ash/platform/Window.h>

#include <SDL.h>
#include <gtest/gtest.h>

using namespace ash;
using namespace ash::platform;

namespace {

TEST(Keys, ScancodesMapToTheGamesKeys) {
    // USB HID usage numbers, which SDL scancodes are.
    const std::pair<int, Key> cases[] = {
        {4, Key::A},       {26, Key::W},       {29, Key::Z},          {30, Key::Num1},       {38, Key::Num9},
        {39, Key::Num0},   {40, Key::Return},  {41, Key::Escape},     {42, Key::Backspace},  {43, Key::Tab},
        {44, Key::Space},  {58, Key::F1},      {69, Key::F12},        {79, Key::Right},      {80, Key::Left},
        {81, Key::Down},   {82, Key::Up},      {224, Key::LeftCtrl},  {225, Key::LeftShift}, {226, Key::LeftAlt},
        {229, Key::RightShift}, {88, Key::Return}, {0, Key::Unknown}, {57, Key::Unknown},  // keypad enter; caps lock
    };
    for (auto [sc, key] : cases) EXPECT_EQ(keyFromScancode(sc), key) << "scancode " << sc << " gave " << keyName(keyFromScancode(sc));
}

TEST(Keys, EveryGameKeyHasItsScancodeAndALayoutLabel) {
    // The labels need SDL's keyboard tables (video); the offscreen driver has the default layout.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (int i = 1; i < int(Key::Count); ++i) {
        const Key k = Key(i);
        const int sc = scancodeFromKey(k);
        EXPECT_NE(sc, 0) << keyName(k);
        EXPECT_EQ(keyFromScancode(sc), k) << keyName(k);
        EXPECT_FALSE(keyLabel(k).empty()) << keyName(k);
    }
    EXPECT_EQ(scancodeFromKey(Key::Return), 40) << "the main Return, not the keypad's";
    EXPECT_EQ(scancodeFromKey(Key::Unknown), 0);
    EXPECT_EQ(keyLabel(Key::Unknown), "");
    EXPECT_EQ(keyLabel(Key::W), "W");  // a US layout prints what the game calls the key
    EXPECT_EQ(keyLabel(Key::LeftShift), "Left Shift");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Gamepad, FaceButtonsAreTheGameKeys) {
    // SDL's game controller button numbers: A, B, X, Y, back, guide, start.
    EXPECT_EQ(gamepadButtonBinding(0).key, Key::E);
    EXPECT_EQ(gamepadButtonBinding(0).menuKey, Key::Return);  // A also chooses on a menu
    EXPECT_FALSE(gamepadButtonBinding(1).menuKey);
    EXPECT_EQ(gamepadButtonBinding(1).key, Key::C);
    EXPECT_EQ(gamepadButtonBinding(2).key, Key::F);
    EXPECT_EQ(gamepadButtonBinding(3).key, Key::R);
    EXPECT_EQ(gamepadButtonBinding(4).key, Key::Escape);
    EXPECT_FALSE(gamepadButtonBinding(5).key);  // the guide button belongs to the system
    EXPECT_EQ(gamepadButtonBinding(6).key, Key::Escape);
}

}  // namespace
