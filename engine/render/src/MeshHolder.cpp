/*
 * Exposes the mesh that MeshDrawer looks up to reflection.
 */
#include <ash/render/MeshHolder.h>

namespace ash::render {

void MeshHolder::describe(TypeBuilder<MeshHolder>& t) { t.field("mesh", &MeshHolder::mesh); }

}  // namespace ash::render
