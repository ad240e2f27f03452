/*
 * Exposes a component's mesh reference to reflection as "mesh".
 */
#include <ash/render/MeshFilter.h>

namespace ash::render {

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }

}  // namespace ash::render
