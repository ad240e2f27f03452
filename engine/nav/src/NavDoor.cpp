#include "MeshImpl.h"

#include <ash/core/Scene.h>
#include <ash/nav/NavDoor.h>

namespace ash {

NavDoor::~NavDoor() {
    if (mesh_) mesh_->removeDoor(*this);
}

void NavDoor::describe(TypeBuilder<NavDoor>& t) {
    t.field("size", &NavDoor::size)
        .field("center", &NavDoor::center)
        .field("isLocked", &NavDoor::isLocked)
        .field("isClosed", &NavDoor::isClosed)
        .field("source", &NavDoor::source)
        .field("lockedField", &NavDoor::lockedField)
        .field("closedField", &NavDoor::closedField);
}

void NavDoor::onEnabled() { scene().service<NavMesh>().impl().addDoor(*this); }
void NavDoor::onDisabled() {
    if (mesh_) mesh_->removeDoor(*this);
}
void NavDoor::onDestroying() {
    if (mesh_) mesh_->removeDoor(*this);
}

int NavDoor::polygonCount() const { return state_ ? int(state_->polys.size()) : 0; }

}  // namespace ash
