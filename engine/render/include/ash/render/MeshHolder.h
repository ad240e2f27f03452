#pragma once
// Holds the mesh an object draws (the renderer beside it says with which materials).
#include <ash/core/Component.h>
#include <ash/render/Mesh.h>

#include <memory>

namespace ash::render {

class MeshHolder : public Component {
    ASH_COMPONENT(MeshHolder, Component)
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace ash::render
