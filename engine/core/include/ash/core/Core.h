#pragma once
// Everything of the core module in one include.
#include <ash/core/Asset.h>
#include <ash/core/Behaviour.h>
#include <ash/core/Component.h>
#include <ash/core/Layers.h>
#include <ash/core/Math.h>
#include <ash/core/Object.h>
#include <ash/core/Random.h>
#include <ash/core/Reflect.h>
#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>

namespace ash {
// Registers the core kinds (Transform and the abstract bases) with Registry::global().
void registerCoreComponents();
}
