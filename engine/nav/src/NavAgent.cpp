/*
 * Connects the agent component to its scene's navigation mesh, where path search and crowd
 * movement are done. Enabling the agent joins it to that mesh; destination, warp and reset calls
 * then go through its state_, and without one they fail or do nothing. computePath needs only the
 * mesh, and bakes it if necessary.
 */
#include "MeshImpl.h"

#include <ash/core/Scene.h>
#include <ash/core/Transform.h>
#include <ash/nav/NavAgent.h>

namespace ash {

// Leaves while all members still exist; left to its own destructor, mesh_ would go after corners_,
// which is declared later.
NavAgent::~NavAgent() { mesh_.leave(); }

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("autoBraking", &NavAgent::autoBraking)
        .field("updateRotation", &NavAgent::updateRotation)
        .field("avoidance", &NavAgent::avoidance)
        .field("avoidDoorTag", &NavAgent::avoidDoorTag)
        .state("destination", &NavAgent::destination_)
        .state("velocity", &NavAgent::velocity_)
        .state("remainingDistance", &NavAgent::remainingDistance_)
        .state("hasPath", &NavAgent::hasPath_)
        .state("pathPending", &NavAgent::pathPending_)
        .state("isStopped", &NavAgent::isStopped_)
        .state("isWaitingAtDoor", &NavAgent::atDoor_)
        .method("stop", &NavAgent::stop)
        .method("resume", &NavAgent::resume)
        .method("resetPath", &NavAgent::resetPath);
}

void NavAgent::onEnabled() {
    mesh_.join<&nav::MeshImpl::addAgent, &nav::MeshImpl::removeAgent>(scene().service<NavMesh>().impl(), *this);
}

bool NavAgent::setDestination(Vec3 target) { return state_ && mesh_->setDestination(*state_, target); }

void NavAgent::resetPath() {
    if (state_) mesh_->resetPath(*state_);
}

bool NavAgent::warp(Vec3 position) { return state_ && mesh_->warp(*state_, position); }

bool NavAgent::computePath(Vec3 target, NavPath& out) const {
    out.corners.clear();
    out.status = NavPath::Status::Invalid;
    if (!mesh_ || !mesh_->ensureBaked()) return false;
    // Door locks must be current before the search, or the path could follow an outdated state.
    mesh_->syncDoors();
    // The search starts at mesh height: an origin at y 1.0 with a baseOffset of 0.9 starts from y
    // 0.1.
    return mesh_->path(transform().position() - Vec3(0, baseOffset, 0), target, out, mesh_->filterTypeFor(*this));
}

}  // namespace ash
