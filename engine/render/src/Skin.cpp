#include <ash/render/Skin.h>

#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>
#include <ash/render/Mesh.h>

namespace ash::render {

void Skin::describe(TypeBuilder<Skin>& t) { t.field("joints", &Skin::joints); }

bool Skin::palette(const Mesh& mesh, const Mat4& objectFromWorld, std::vector<Mat4>& out) const {
    if (!mesh.skinned()) return false;
    if (joints.size() != mesh.jointNames.size()) {
        if (!reported_) {
            reported_ = true;
            log::error("Skin on '" + object().name() + "': " + std::to_string(joints.size()) + " joints for a mesh of " +
                       std::to_string(mesh.jointNames.size()) + "; drawn in its bind pose");
        }
        return false;
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const Transform* j = joints[i].get();
        out.push_back(j ? objectFromWorld * j->localToWorld() * mesh.inverseBinds[i] : Mat4(1));
    }
    return true;
}

Bounds Skin::posedBounds(const Mesh& mesh, const Mat4& world, const Mat4* palette) {
    Bounds box = mesh.jointBounds[0].transformed(world * palette[0]);
    for (std::size_t j = 1; j < mesh.jointBounds.size(); ++j) {
        Bounds b = mesh.jointBounds[j].transformed(world * palette[j]);
        box.encapsulate(b.min);
        box.encapsulate(b.max);
    }
    return box;
}

}  // namespace ash::render
