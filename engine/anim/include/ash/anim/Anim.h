#pragma once
// The animation module: clips, players and the scene service that advances them.
#include <ash/anim/AnimationClip.h>
#include <ash/anim/AnimationPlayer.h>
#include <ash/anim/AnimationSystem.h>

namespace ash {
class Runtime;
}

namespace ash::anim {
// Registers the AnimationPlayer kind and the "AnimationClip" asset loader. Safe to call again.
void install(Runtime& rt);
}  // namespace ash::anim
