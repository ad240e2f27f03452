#pragma once
// The keyboard actions the player can rebind, and the key map they make: a bound key stands
// for the action's default key, so every component keeps reading the default (E, C, Space...).
// Escape, Return, Tab and the arrows stay fixed: the menus and the pause need them.
#include "Scripts/PrefKeys.h"

#include <ash/input/Input.h>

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
    {"Forward", "Walk forward", PrefKeys::KeyForward},
    {"Back", "Walk back", PrefKeys::KeyBack},
    {"Left", "Step left", PrefKeys::KeyLeft},
    {"Right", "Step right", PrefKeys::KeyRight},
    {"Interact", "Interact", PrefKeys::KeyInteract},
    {"Crouch", "Crouch", PrefKeys::KeyCrouch},
    {"Map", "Map", PrefKeys::KeyMap},
    {"Drop", "Drop the tool", PrefKeys::KeyDrop},
    {"Throw", "Throw (hold, then drop)", PrefKeys::KeyThrow},
    {"Free", "Work free of a trap", PrefKeys::KeyFree},
    {"Spin", "Spin the gun", PrefKeys::KeySpin},
    {"Screenshot", "Screenshot", PrefKeys::KeyScreenshot},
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
