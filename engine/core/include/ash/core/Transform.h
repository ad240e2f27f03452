#pragma once
// Every scene object has exactly one Transform, its first component: local position, rotation
// and scale relative to the parent, and the parent/child links of the hierarchy. The world pose
// is worked out when first asked for after a change and kept until the next change here or above.
#include <ash/core/Component.h>
#include <ash/core/Math.h>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ash {

class Transform final : public Component {
    ASH_COMPONENT(Transform, Component)
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }
    Vec3 localEulerDegrees() const;
    void setLocalEulerDegrees(Vec3 deg);

    // A root's pose is its local one: no matrix is worked out for it.
    Vec3 position() const { return parent_ ? Vec3(world().matrix[3]) : localPosition_; }
    Quat rotation() const { return parent_ ? world().rotation : localRotation_; }
    Vec3 worldScale() const { return parent_ ? world().scale : localScale_; }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setPositionAndRotation(Vec3 p, Quat q) { setPosition(p); setRotation(q); }
    Vec3 eulerDegrees() const;

    Vec3 forward() const { return rotation() * vec::forward; }
    Vec3 right() const { return rotation() * vec::right; }
    Vec3 up() const { return rotation() * vec::up; }

    Mat4 localMatrix() const;
    const Mat4& localToWorld() const { return world().matrix; }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    // Moves on whenever the world pose may have changed (a change here or to any parent, or a
    // new parent). Systems that mirror poses (physics) compare it with the value they last saw.
    std::uint64_t changeStamp() const { return stamp_; }
    Vec3 pointToWorld(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
    Vec3 pointToLocal(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }
    Vec3 directionToWorld(Vec3 local) const { return rotation() * local; }

    // Rotates about an axis given in local space (selfSpace) or world space.
    void rotate(Vec3 axis, float degrees, bool selfSpace = true) {
        // Most axes are unit already (vec::up): skip the square root for them.
        const float l2 = glm::dot(axis, axis);
        if (std::abs(l2 - 1) > 1e-6f) axis = glm::normalize(axis);
        const Quat q = glm::angleAxis(glm::radians(degrees), axis);
        if (!selfSpace) return setRotation(q * rotation());
        // A product of two unit rotations is unit but for rounding: one Newton step takes the
        // drift out without a square root (a pose loaded off unit is normalized in full).
        const Quat r = localRotation_ * q;
        const float d = glm::dot(r, r);
        localRotation_ = std::abs(d - 1) < 1e-3f ? r * (1.5f - 0.5f * d) : glm::normalize(r);
        changed();
    }
    void translate(Vec3 delta) { setPosition(position() + delta); }

    Transform* parent() const { return parent_; }
    // keepWorld: the world pose stays as it was (else the local values stay).
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_.at(i); }
    // A descendant by a path of names, "Arm/Hand"; nullptr when absent.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;  // true also for itself
    Transform& root();

private:
    friend class Scene;
    struct World {
        Mat4 matrix{1};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    const World& world() const {
        if (dirty_) refresh();
        return world_;
    }
    void refresh() const;
    // Marks this and everything below as changed. A dirty transform's children are dirty too,
    // so the walk stops at the first one already marked; its own stamp still moves (a root read
    // through position() stays dirty, and whoever compares stamps must see each change).
    void changed() {
        if (!dirty_)
            markChanged();
        else
            stamp_ = nextStamp();
    }
    static std::uint64_t nextStamp();
    void markChanged();

    // What most reads need first, then the kept world pose.
    Transform* parent_ = nullptr;
    std::uint64_t stamp_ = 0;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable bool dirty_ = true;
    mutable bool childRead_ = true;  // a child may be clean: changes must walk down
    std::vector<Transform*> children_;
    mutable World world_;
};

}  // namespace ash
