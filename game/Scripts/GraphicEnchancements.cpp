#include "Scripts/GraphicEnchancements.h"

#include "Scripts/PrefKeys.h"

#include <ash/render/Environment.h>

namespace ashgrove {

void GraphicEnchancements::describe(ash::TypeBuilder<GraphicEnchancements>& t) {
    t.field("EnchancedObject", &GraphicEnchancements::EnchancedObject).field("color", &GraphicEnchancements::color);
}

void GraphicEnchancements::onStart() {
    const bool on = PrefKeys::GE.on(prefs());
    auto& env = scene().service<ash::render::Environment>();
    // The ambient light is set per object: an empty list leaves the scene's own.
    for (auto& o : EnchancedObject) {
        if (o) o->setActive(on);
        env.ambientLight = on ? ash::Color(0, 0, 0, 1) : color;
    }
}

}  // namespace ashgrove
