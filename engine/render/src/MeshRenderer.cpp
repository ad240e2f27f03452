/*
 * Gives a scene object a drawable mesh with materials, taking the mesh from the MeshFilter beside
 * it. The lookup runs on each call, so a swapped mesh shows at once. Material edits either go to
 * the shared asset or, through material(), to a clone held by this component.
 */
#include <ash/render/MeshRenderer.h>

#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/render/MeshFilter.h>

namespace ash::render {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("materials", &MeshRenderer::materials).field("castShadows", &MeshRenderer::castShadows);
}

Mesh* MeshRenderer::mesh() const {
    auto* f = object().getComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = mesh();
    if (!m) {
        Vec3 p = transform().position();
        return {p, p};
    }
    return m->bounds.transformed(transform().localToWorld());
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

// Forgets the private clone, so the next material() call clones the new material instead of
// returning the old copy.
void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials.front() = std::move(m);
    ownMaterial_.reset();
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (ownMaterial_ && !materials.empty() && materials.front() == ownMaterial_) return ownMaterial_;
    if (materials.empty() || !materials.front()) return nullptr;
    ownMaterial_ = materials.front()->clone();
    materials.front() = ownMaterial_;
    return ownMaterial_;
}

}  // namespace ash::render
