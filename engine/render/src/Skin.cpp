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

}  // namespace ash::render
