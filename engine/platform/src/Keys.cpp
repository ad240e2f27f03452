#include <ash/platform/Window.h>

#include <SDL.h>

#include <array>
#include <string>

namespace ash::platform {

Key keyFromScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL orders 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0) return Key::Num0;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    // Android's back button arrives as AC Back: it pauses like Escape.
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    default: return Key::Unknown;
    }
}

int scancodeFromKey(Key key) {
    // The inverse of the table above, found once.
    static const std::array<int, std::size_t(Key::Count)> table = [] {
        std::array<int, std::size_t(Key::Count)> t{};
        for (int sc = SDL_NUM_SCANCODES - 1; sc > 0; --sc)  // the lowest scancode of a key wins (Return, not keypad Enter)
            if (Key k = keyFromScancode(sc); k != Key::Unknown && k != Key::Count) t[std::size_t(k)] = sc;
        return t;
    }();
    const auto i = std::size_t(key);
    return i < table.size() ? table[i] : 0;
}

std::string keyLabel(Key key) {
    const int sc = scancodeFromKey(key);
    if (sc == 0) return {};
    const SDL_Keycode code = SDL_GetKeyFromScancode(SDL_Scancode(sc));
    const char* name = code == SDLK_UNKNOWN ? "" : SDL_GetKeyName(code);
    return name ? std::string(name) : std::string();
}

GamepadBinding gamepadButtonBinding(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return {Key::E, Key::Return, {}};  // interact; on a menu, choose
    case SDL_CONTROLLER_BUTTON_B: return {Key::C, {}, {}};              // crouch
    case SDL_CONTROLLER_BUTTON_X: return {Key::F, {}, {}};              // work free of a trap
    case SDL_CONTROLLER_BUTTON_Y: return {Key::R, {}, {}};              // map
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return {Key::Space, {}, {}};  // drop the tool
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return {Key::X, {}, {}};     // spin the gun
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK: return {Key::Escape, {}, {}};      // pause
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return {Key::Up, {}, {}};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return {Key::Down, {}, {}};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return {Key::Left, {}, {}};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return {Key::Right, {}, {}};
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return {Key::C, {}, {}};      // crouch, as on many shooters
    default: return {};
    }
}

}  // namespace ash::platform
