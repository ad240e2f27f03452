#pragma once
// Marks a doorway on the navigation mesh. The door's box (in its object's space, taken when the
// mesh is baked) becomes polygons of their own:
//  - locked: agents plan around the door and never walk through it;
//  - closed and unlocked: paths still pass through it, but an agent stops before it (about
//    0.75 m) until it opens, so the enemy's own logic can open it;
//  - open: agents walk through.
// The state is these fields; a door component of the game can drive them directly, or name
// its own bool fields through `source` (read by name from its field table every frame).
#include <ash/core/Component.h>
#include <ash/core/Membership.h>
#include <ash/core/Math.h>

#include <string>

namespace ash {

namespace nav {
class MeshImpl;
struct DoorState;
}  // namespace nav

class NavDoor final : public Component {
    ASH_COMPONENT(NavDoor, Component)
public:
    ~NavDoor() override;

    Vec3 size{1.2f, 2.2f, 0.6f};  // spans the doorway and the wall's thickness
    Vec3 center{0, 1.1f, 0};
    bool isLocked = false;
    bool isClosed = true;
    // Optional: a component whose bool fields give the state each frame.
    Ref<Component> source;
    std::string lockedField = "isLocked";
    std::string closedField = "isClosed";

    int polygonCount() const;  // navigation polygons this door owns (0 before the bake)

protected:
    void onEnabled() override;

private:
    friend class nav::MeshImpl;
    Membership<nav::MeshImpl> mesh_{*this};
    nav::DoorState* state_ = nullptr;
};

}  // namespace ash
