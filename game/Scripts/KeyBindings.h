#pragma once
// The keyboard actions the player can rebind, and the key map they make: a bound key stands
// for the action's default key, so every component keeps reading the default (E, C, Space...).
// Escape, Return, Tab and the arrows stay fixed: the menus and the pause need them.
#include "Scripts/PrefKeys.h"

#include <ash/input/Input.h>

#include <ash/i18n/Translation.h>

#include <array>
#include <map>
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
}  // namespace KeyBindings

}  // namespace ashgrove
