#pragma once
// Draws the mesh of the MeshHolder on its object with one material per sub-mesh (the last
// material serves any further sub-meshes). With no materials of its own it draws with the
// mesh's (a glTF model's). The enabled flag switches drawing on and off.
#include <ash/core/Component.h>
#include <ash/render/Geometry.h>
#include <ash/render/Material.h>

#include <memory>
#include <vector>

namespace ash::render {

struct Mesh;

class MeshDrawer : public Component {
    ASH_COMPONENT(MeshDrawer, Component)
public:
    std::vector<std::shared_ptr<Material>> materials;  // shared assets
    bool castShadows = true;

    // The mesh of the MeshHolder beside it (nullptr without one).
    Mesh* mesh() const;
    // The materials it draws with: its own, else the mesh's (both may be empty).
    const std::vector<std::shared_ptr<Material>>& drawnMaterials() const;
    // The mesh's box in world space (a skinned one's as its joints pose it); an empty box at the
    // object's position without a mesh.
    Bounds worldBounds() const;

    // The first shared material (nullptr when none); setting it replaces slot 0.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use: changing it changes
    // only this renderer. nullptr when there is no material.
    std::shared_ptr<Material> material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }

private:
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace ash::render
