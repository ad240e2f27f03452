#include <ash/render/Environment.h>

#include <ash/render/EnvironmentSettings.h>

#include <algorithm>

namespace ash::render {

Environment::Environment(Scene& s) : SceneService(s) {
    // The scene file's values, if the scene has them (the loader has filled every field by the
    // time any creation step asks for this service).
    for (Component* c : s.allComponents(typeOf<EnvironmentSettings>())) {
        adopt(static_cast<const EnvironmentSettings&>(*c));
        break;
    }
}

float Environment::fogFactor(float distance) const {
    if (!fog) return 0;
    if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
    return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
}

void Environment::adopt(const EnvironmentSettings& s) {
    if (adopted_) return;
    adopted_ = true;
    fog = s.fog;
    fogColor = s.fogColor;
    fogStart = s.fogStart;
    fogEnd = s.fogEnd;
    ambientLight = s.ambientLight;
}

}  // namespace ash::render
