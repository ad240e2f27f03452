#pragma once
// Moves a skinned mesh (a glTF model with a skin) by scene objects: `joints` names one object
// for each joint of the mesh, in the skin's order (the house generator writes them from the
// model's skeleton, and animation clips move them by their paths). A limp body's skin names its
// physics parts' joint objects instead, so the same mesh falls with them.
#include <ash/core/Component.h>
#include <ash/core/Math.h>
#include <ash/core/Transform.h>
#include <ash/render/Geometry.h>

#include <vector>

namespace ash::render {

struct Mesh;

class Skin : public Component {
    ASH_COMPONENT(Skin, Component)
public:
    std::vector<Ref<Transform>> joints;

    // The joint matrices, from the mesh's bind space into the space of `object` (the drawer's
    // object): one for each joint, the bind pose for a joint whose object is gone. False, and
    // nothing written, when the mesh has no skin or the list does not fit it (reported once).
    bool palette(const Mesh& mesh, const Mat4& objectFromWorld, std::vector<Mat4>& out) const;
    // The posed mesh's box in world space: the box of what each joint moves, where the joint is
    // (`palette` from palette(), `world` the drawer's object's).
    static Bounds posedBounds(const Mesh& mesh, const Mat4& world, const Mat4* palette);

private:
    mutable bool reported_ = false;
};

}  // namespace ash::render
