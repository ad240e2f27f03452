#pragma once
// Graphic enhancements: extra objects (lights, details) that exist only with the setting on,
// and the ambient light, black with them (their lights do the work) or the editor's colour.
#include <ash/core/Core.h>

#include <vector>

namespace ashgrove {

class GraphicEnchancements : public ash::Behaviour {
    ASH_COMPONENT(GraphicEnchancements, ash::Behaviour)
public:
    std::vector<ash::Ref<ash::SceneObject>> EnchancedObject;
    ash::Color color{0.2f, 0.2f, 0.22f, 1};  // ambient light without enhancements

protected:
    void onStart() override;
};

}  // namespace ashgrove
