/*
 * Registers the fog and ambient fields by name and, on creation, hands them to the scene's
 * Environment, whose adopt takes the first settings it is given and ignores later ones.
 */
#include <ash/render/EnvironmentSettings.h>

#include <ash/core/Scene.h>
#include <ash/render/Environment.h>

namespace ash::render {

void EnvironmentSettings::describe(TypeBuilder<EnvironmentSettings>& t) {
    t.field("fog", &EnvironmentSettings::fog)
        .field("fogColor", &EnvironmentSettings::fogColor)
        .field("fogStart", &EnvironmentSettings::fogStart)
        .field("fogEnd", &EnvironmentSettings::fogEnd)
        .field("ambientLight", &EnvironmentSettings::ambientLight);
}

void EnvironmentSettings::onCreate() { scene().service<Environment>().adopt(*this); }

}  // namespace ash::render
