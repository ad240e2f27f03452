#pragma once
// The player's options that hold for the whole program rather than one scene: the volumes, the
// brightness, the key bindings, hold-or-toggle and the language. Applied at start-up from the store and again whenever the
// menu changes one. Values outside their range are held to it.
#include <ash/core/Runtime.h>
#include <ash/input/Input.h>

namespace ashgrove::PlayerOptions {

void apply(ash::Runtime& rt);

// The field of view the player chose, when one is stored (held to 50..100 degrees).
bool fieldOfView(const ash::Prefs& p, float& degrees);

// The mouse button the player fires with ("Mouse.Fire"; any other value: the left one), and its
// name as the menus show it (for the catalogue).
ash::MouseButton fireButton(const ash::Prefs& p);
const char* mouseButtonName(ash::MouseButton b);
inline constexpr float kMinFov = 50, kMaxFov = 100;

}  // namespace ashgrove::PlayerOptions
