#pragma once
// The keyboard actions the player can rebind, and the key map they make: a bound key stands
// for the action's default key, so every component keeps reading the default (E, C, Space...).
// Escape, Return, Tab and the arrows stay fixed: the menus and the pause need them.
#include "Scripts/PrefKeys.h"

#include <ash/input/Input.h>

#include <ash/i18n/Translation.h>

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace ashgrove {

struct KeyAction {
    std::string_view name;   // "Interact"
    std::string_view label;  // shown in the menu
    IntPref pref;            // its stored key; the fallback is the default key
    ash::Key fallback() const { return ash::Key(pref.fallback); }
};

inline constexpr std::array<KeyAction, 12> kKeyActions{{
    {"Forward", ash::i18n::mark("Walk forward"), PrefKeys::KeyForward},
    {"Back", ash::i18n::mark("Walk back"), PrefKeys::KeyBack},
    {"Left", ash::i18n::mark("Step left"), PrefKeys::KeyLeft},
    {"Right", ash::i18n::mark("Step right"), PrefKeys::KeyRight},
    {"Interact", ash::i18n::mark("Interact"), PrefKeys::KeyInteract},
    {"Crouch", ash::i18n::mark("Crouch"), PrefKeys::KeyCrouch},
    {"Map", ash::i18n::mark("Map"), PrefKeys::KeyMap},
    {"Drop", ash::i18n::mark("Drop the tool"), PrefKeys::KeyDrop},
    {"Throw", ash::i18n::mark("Throw (hold, then drop)"), PrefKeys::KeyThrow},
    {"Free", ash::i18n::mark("Work free of a trap"), PrefKeys::KeyFree},
    {"Spin", ash::i18n::mark("Spin the gun"), PrefKeys::KeySpin},
    {"Screenshot", ash::i18n::mark("Screenshot"), PrefKeys::KeyScreenshot},
}};

// The gamepad buttons a player may move between the pad's actions (SDL's game controller
// button numbers: A, B, X, Y, the shoulder buttons), and the actions with their default button.
// A button stands for its action's keyboard key, as the default table does (docs/platform.md).
struct PadAction {
    std::string_view name;
    std::string_view label;
    std::string_view pref;  // "Pad.Interact": the button's number
    int fallback;           // the default button
    ash::Key key;           // the game key it presses
};
inline constexpr std::array<int, 6> kPadButtons{0, 1, 2, 3, 9, 10};
inline constexpr std::array<PadAction, 6> kPadActions{{
    {"Interact", ash::i18n::mark("Interact"), "Pad.Interact", 0, ash::Key::E},
    {"Crouch", ash::i18n::mark("Crouch"), "Pad.Crouch", 1, ash::Key::C},
    {"Free", ash::i18n::mark("Work free of a trap"), "Pad.Free", 2, ash::Key::F},
    {"Map", ash::i18n::mark("Map"), "Pad.Map", 3, ash::Key::R},
    {"Drop", ash::i18n::mark("Drop the tool"), "Pad.Drop", 9, ash::Key::Space},
    {"Spin", ash::i18n::mark("Spin the gun"), "Pad.Spin", 10, ash::Key::X},
}};

namespace PadBindings {
const char* buttonName(int button);  // "A", "Left bumper"
// The stored button of an action; one that is not among kPadButtons gives the default.
int bound(const ash::Prefs& p, const PadAction& a);
// Moves `button` to `a`; the action that had it takes `a`'s old button. False for other buttons.
bool bind(ash::Prefs& p, const PadAction& a, int button);
void reset(ash::Prefs& p);  // every pad action back to its default button
// Pad button -> game key for Input::setPadMap. Empty with the defaults.
std::map<int, ash::Key> padMap(const ash::Prefs& p);
}  // namespace PadBindings

namespace KeyBindings {
const KeyAction* find(std::string_view action);
// Keys a player may bind: letters, digits, Space, Backspace, modifiers and F1-F12.
bool bindable(ash::Key k);
// The stored key of an action; a stored number that names no bindable key gives the default.
ash::Key boundKey(const ash::Prefs& p, const KeyAction& a);
// Binds `k` to `a`; an action that had `k` takes `a`'s old key, so no key does two things.
// False (nothing stored) for a key that cannot be bound.
bool bind(ash::Prefs& p, const KeyAction& a, ash::Key k);
void reset(ash::Prefs& p);  // every action back to its default key
// Physical key -> game key for Input::setKeyMap. Empty with the defaults.
std::map<ash::Key, ash::Key> keyMap(const ash::Prefs& p);
// What the player calls a key: the keyboard's own label for it ("Z" for W on an AZERTY
// keyboard), and for the keys known by a word (Space, Left Shift...) that word in the player's
// language.
std::string caption(const ash::Input& in, ash::Key k);
}  // namespace KeyBindings

}  // namespace ashgrove
