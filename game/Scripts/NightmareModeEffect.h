#pragma once
// Sets the glossiness of its renderer's shared material for the mode: wet and shiny in
// nightmare mode.
#include <ash/core/Core.h>

#include <memory>

namespace ash::render {
struct Material;
}

namespace ashgrove {

class NightmareModeEffect : public ash::Behaviour {
    ASH_COMPONENT(NightmareModeEffect, ash::Behaviour)
public:
    bool isMenu = false;
    float Smootness = 0.333f;
    float SmootnessNM = 0.83f;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void updateGlossiness();
    std::shared_ptr<ash::render::Material> targetMaterial;
};

}  // namespace ashgrove
