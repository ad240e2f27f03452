/*
 * Stores position, rotation and scale relative to the parent and derives world values from them.
 * Setters write the local fields and call changed(), while refresh() rebuilds the cached world
 * matrix, rotation and scale from the parent's. The two directions meet in childRead_: refresh()
 * sets it on the parent and markChanged() clears it, so a subtree nobody reads is not walked again
 * on every change.
 */
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace ash {

void Transform::describe(TypeBuilder<Transform>& t) {
    t.state("localPosition", &Transform::localPosition_)
        .state("localRotation", &Transform::localRotation_)
        .state("localScale", &Transform::localScale_);
}

Vec3 Transform::localEulerDegrees() const { return toEulerDegrees(localRotation_); }
void Transform::setLocalEulerDegrees(Vec3 deg) {
    localRotation_ = ash::eulerDegrees(deg);
    changed();
}

namespace {
std::uint64_t gStamp = 0;
}

std::uint64_t Transform::nextStamp() { return ++gStamp; }

void Transform::markChanged() {
    dirty_ = true;
    stamp_ = ++gStamp;
    // Children nobody has read since they were last marked are marked still.
    if (!childRead_) return;
    childRead_ = false;
    for (Transform* c : children_) c->changed();
}

void Transform::refresh() const {
    if (parent_) {
        // Without this flag the parent's next markChanged() would return early and leave world_
        // here stale.
        parent_->childRead_ = true;
        const World& p = parent_->world();
        world_.matrix = p.matrix * localMatrix();
        world_.rotation = glm::normalize(p.rotation * localRotation_);
        world_.scale = p.scale * localScale_;
    } else {
        world_.matrix = localMatrix();
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    dirty_ = false;
}

Mat4 Transform::localMatrix() const {
    // A point is scaled first, then rotated, then translated, so the local position is not
    // affected by the local scale.
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Vec3 Transform::eulerDegrees() const { return toEulerDegrees(rotation()); }

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->pointToLocal(world) : world;
    changed();
}

void Transform::setRotation(Quat world) {
    // World is parent * local, so local is inverse(parent) * world.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    changed();
}

// A transform counts as a child of itself, which is how setParent() also refuses to parent one to
// itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) {
        log::error("cannot parent " + object().name() + " under its own descendant " + parent->object().name());
        return;
    }
    if (parent && &parent->object().scene() != &object().scene()) {
        log::error("cannot parent " + object().name() + " under an object of another scene");
        return;
    }
    // Read the world pose while the old parent is still linked; after the relink these calls would
    // answer for the new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = worldScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    changed();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->worldScale() : Vec3(1);
        // Per axis, a world scale of 6 under a parent scale of 2 gives a local 3. A parent scale
        // of 0 cannot be divided by, so the world value is stored as it is.
        for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0 ? ws[i] / ps[i] : ws[i];
        changed();
    }
    object().reparented();
}

// The first child with a matching name is taken, with no backing up if a later part fails. An
// empty path gives this transform, a missing part gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->object().name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace ash
