/*
 * Publishes a door's fields by name and ties its lifetime to the scene's navigation mesh: enabling
 * joins it through addDoor, destruction leaves again.
 */
#include "MeshImpl.h"

#include <ash/core/Scene.h>
#include <ash/nav/NavDoor.h>

namespace ash {

NavDoor::~NavDoor() { mesh_.leave(); }

void NavDoor::describe(TypeBuilder<NavDoor>& t) {
    t.field("size", &NavDoor::size)
        .field("center", &NavDoor::center)
        .field("isLocked", &NavDoor::isLocked)
        .field("isClosed", &NavDoor::isClosed)
        .field("source", &NavDoor::source)
        .field("lockedField", &NavDoor::lockedField)
        .field("closedField", &NavDoor::closedField);
}

void NavDoor::onEnabled() {
    mesh_.join<&nav::MeshImpl::addDoor, &nav::MeshImpl::removeDoor>(scene().service<NavMesh>().impl(), *this);
}

// Zero while the door has no state_ or owns no polygons.
int NavDoor::polygonCount() const { return state_ ? int(state_->polys.size()) : 0; }

}  // namespace ash
