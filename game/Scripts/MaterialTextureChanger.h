#pragma once
// Swaps a shared material's main texture for its nightmare version. The material is an asset
// shared by every object that uses it, so the change carries into the next scene until a
// changer sets it again.
#include <ash/core/Core.h>

#include <memory>

namespace ash::render {
struct Material;
struct Texture;
}  // namespace ash::render

namespace ashgrove {

class MaterialTextureChanger : public ash::Behaviour {
    ASH_COMPONENT(MaterialTextureChanger, ash::Behaviour)
public:
    std::shared_ptr<ash::render::Material> targetMaterial;
    std::shared_ptr<ash::render::Texture> normalTexture;
    std::shared_ptr<ash::render::Texture> nightmareTexture;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply(bool always);
};

}  // namespace ashgrove
