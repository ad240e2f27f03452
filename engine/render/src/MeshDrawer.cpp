#include <ash/render/MeshDrawer.h>

#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/render/MeshHolder.h>
#include <ash/render/Skin.h>

namespace ash::render {

void MeshDrawer::describe(TypeBuilder<MeshDrawer>& t) {
    t.field("materials", &MeshDrawer::materials).field("castShadows", &MeshDrawer::castShadows);
}

Mesh* MeshDrawer::mesh() const {
    auto* f = object().getComponent<MeshHolder>();
    return f ? f->mesh.get() : nullptr;
}

const std::vector<std::shared_ptr<Material>>& MeshDrawer::drawnMaterials() const {
    if (!materials.empty()) return materials;
    const Mesh* m = mesh();
    return m ? m->materials : materials;
}

Bounds MeshDrawer::worldBounds() const {
    const Mesh* m = mesh();
    if (!m) {
        Vec3 p = transform().position();
        return {p, p};
    }
    const Mat4 world = transform().localToWorld();
    if (m->skinned())
        if (const Skin* skin = object().getComponent<Skin>()) {
            std::vector<Mat4> palette;
            if (skin->palette(*m, glm::inverse(world), palette)) return Skin::posedBounds(*m, world, palette.data());
        }
    return m->bounds.transformed(world);
}

std::shared_ptr<Material> MeshDrawer::sharedMaterial() const {
    const auto& list = drawnMaterials();
    return list.empty() ? nullptr : list.front();
}

void MeshDrawer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials.front() = std::move(m);
    ownMaterial_.reset();
}

std::shared_ptr<Material> MeshDrawer::material() {
    if (ownMaterial_ && !materials.empty() && materials.front() == ownMaterial_) return ownMaterial_;
    if (materials.empty()) materials = drawnMaterials();  // the model's, so the others stay as they are
    if (materials.empty() || !materials.front()) return nullptr;
    ownMaterial_ = materials.front()->clone();
    materials.front() = ownMaterial_;
    return ownMaterial_;
}

}  // namespace ash::render
