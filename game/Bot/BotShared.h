#pragma once
// Shared by the player bot's files (PlayerBot.cpp and Bot*.cpp): the tuning and the small helpers.
#include "Bot/PlayerBot.h"

#include "Scripts/EnemyAI.h"
#include "Scripts/EnterDoor.h"
#include "Scripts/OpenCloseDoors.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/ElectricGunShoot.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/LookThaelis.h"
#include "Scripts/PrefKeys.h"
#include "Scripts/TakeController.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/input/Input.h>
#include <ash/nav/NavMesh.h>
#include <ash/physics/BoxShape.h>
#include <ash/prefs/Prefs.h>
#include <ash/render/Camera.h>
#include <ash/ui/Button.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ashgrove::bot {

inline constexpr double kReplanEvery = 0.5;      // seconds between goal choices
inline constexpr float kUseRange = 2.2f;         // horizontal metres from which a target is used
inline constexpr float kVornaTooClose = 6.0f;    // metres: near Vorna the bot runs even before she sees it
inline constexpr float kRechargeBelow = 0.35f;   // the gun's gauge below this: go and recharge it
inline constexpr float kUseUpTo = 1.0f;         // metres of path left when the bot stops to use a target
inline constexpr float kCornerReached = 0.45f;   // a path corner counts as passed within this ...
inline constexpr float kCornerOnTop = 0.2f;      // ... once the bot is past it, or at all within this
inline constexpr double kStuckAfter = 1.5;       // seconds without 0.3 m of progress while walking
inline constexpr double kGiveUpUse = 4.0;        // seconds of trying to use one target before skipping it
inline constexpr double kSkipFor = 20.0;         // seconds a skipped target is left alone

inline float yawOf(ash::Vec3 f) { return glm::degrees(std::atan2(f.x, f.z)); }
inline float pitchOf(ash::Vec3 f) { return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))); }
inline float wrap(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}
// Where to look to use a thing: the middle of what is drawn of it (a door's pivot is its hinge
// at the floor), else its pivot.
inline ash::Vec3 aimPoint(const ash::SceneObject& o) {
    if (o.hasTag("doorLocked") || o.hasTag("doorRclosed") || o.hasTag("ExitDoor"))
        return o.transform().position() + ash::Vec3(0, 1.0f, 0);
    return o.transform().position();
}

inline float flatDistance(ash::Vec3 a, ash::Vec3 b) { return glm::length(ash::Vec2(a.x - b.x, a.z - b.z)); }

inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The label of a button: the text of its first text child, else its object's name.
inline std::string buttonLabel(const ash::Button& b) {
    if (auto* t = b.object().getComponentInChildren<ash::Text>()) return t->text;
    return b.object().name();
}

}  // namespace ashgrove::bot
