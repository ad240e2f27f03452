#pragma once
// Moves its object over the navigation mesh towards a destination, avoiding other agents.
// Setting the same (or a nearly same) destination every frame is cheap: the path is only
// searched again when the destination has moved noticeably.
#include <ash/core/Component.h>
#include <ash/core/Membership.h>
#include <ash/core/Math.h>
#include <ash/nav/NavPath.h>

#include <string>
#include <vector>

namespace ash {

namespace nav {
class MeshImpl;
struct AgentState;
}  // namespace nav

class NavAgent final : public Component {
    ASH_COMPONENT(NavAgent, Component)
public:
    ~NavAgent() override;

    // Editor-set.
    float speed = 3.5f;           // metres per second
    float acceleration = 8;       // metres per second squared
    float angularSpeed = 120;     // degrees per second of turning towards the way it walks
    float stoppingDistance = 0;   // it stops this far (along the path) from the destination
    float radius = 0.3f;          // for avoiding other agents
    float height = 1.8f;
    float baseOffset = 0;         // the object's origin above the mesh
    bool autoBraking = true;      // slow down to stop at the destination
    bool updateRotation = true;
    bool avoidance = true;
    // Doors whose object carries this tag are never walked through by this agent: it plans
    // round them as round a locked door (an enemy that will not open that kind of door).
    std::string avoidDoorTag;

    // False (and nothing changes) when the point is nowhere near the mesh.
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    void resetPath();
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    // Along the path from the agent to the destination (straight while a path is searched).
    float remainingDistance() const { return remainingDistance_; }
    Vec3 velocity() const { return velocity_; }
    // The current path's corners, from the agent's position.
    const std::vector<Vec3>& pathCorners() const { return corners_; }

    bool isStopped() const { return isStopped_; }
    void setStopped(bool on) { isStopped_ = on; }
    void stop() { isStopped_ = true; }
    void resume() { isStopped_ = false; }
    // Held in front of a closed door on its path.
    bool isWaitingAtDoor() const { return atDoor_; }

    // Moves at once to a point on the mesh (the path is dropped). False when off the mesh.
    bool warp(Vec3 position);
    bool computePath(Vec3 target, NavPath& out) const;

protected:
    void onEnabled() override;

private:
    friend class nav::MeshImpl;
    Membership<nav::MeshImpl> mesh_{*this};
    nav::AgentState* state_ = nullptr;
    Vec3 destination_{0};
    Vec3 velocity_{0};
    float remainingDistance_ = 0;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool isStopped_ = false;
    bool atDoor_ = false;
    std::vector<Vec3> corners_;
};

}  // namespace ash
