/*
 * Keeps an object's components in one list with its Transform at the front, and works out whether
 * the object is active from its own switch and its ancestors. Changes of that state are first
 * gathered over the whole subtree, then handed to the scene, which runs the creation and enable or
 * disable steps. Steps therefore never run in the middle of the walk.
 */
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

#include "Pool.h"

namespace ash {

void* SceneObject::operator new(std::size_t size) { return poolAllocate(PoolFamily::Objects, size); }
void SceneObject::operator delete(void* p, std::size_t size) noexcept { poolFree(PoolFamily::Objects, p, size); }

SceneObject::SceneObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
    transform_.object_ = this;
    transform_.transform_ = &transform_;
    // The Transform is a member, yet sits in slot 0 of an owning list so that lookups find it like
    // other components. The destructor must release this pointer, not delete it.
    components_.emplace_back(&transform_);
    scene_->index(transform_);
}

SceneObject::~SceneObject() {
    // Later components may refer to earlier ones (the Transform first of all): go backwards.
    while (components_.size() > 1) components_.pop_back();
    // The Transform is a member: it goes with the object, right after this.
    if (!components_.empty()) (void)components_.back().release();
    components_.clear();
}

// Only the top object's flag counts, so a child of a template answers true as well.
bool SceneObject::isTemplate() const {
    const SceneObject* o = this;
    while (o->parent()) o = o->parent();
    return o->template_;
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(transform_.childCount());
    for (auto* c : transform_.children()) out.push_back(&c->object());
    return out;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

std::string SceneObject::path() const {
    // Root first, without a temporary string per level.
    std::vector<const std::string*> names{&name_};
    for (SceneObject* o = parent(); o; o = o->parent()) names.push_back(&o->name_);
    std::string p;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // Names "player", "hand", "gun" give "player/hand/gun". The second test keeps the slash
        // after an empty root name: "" and "gun" give "/gun".
        if (!p.empty() || it != names.rbegin()) p += '/';
        p += **it;
    }
    return p;
}

Component* SceneObject::getComponent(const TypeInfo& kind) const {
    for (auto& c : components_)
        if (c->type().isA(kind)) return c.get();
    return nullptr;
}

Component& SceneObject::addComponent(const TypeInfo& kind) {
    if (!kind.create) {
        log::error("component kind " + kind.name + " cannot be created");
        // A reference has to be returned, so on failure the caller gets the Transform instead of a
        // new component.
        return transform_;
    }
    return attach(kind.create());
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Both links are set before delivery, because the creation step may use them. On an inactive
    // object no step runs yet; refreshActive lists the component when the object first turns
    // active.
    c->object_ = this;
    c->transform_ = &transform_;
    components_.push_back(std::move(c));
    scene_->index(ref);
    if (activeInHierarchy_) {
        std::vector<Component*> created{&ref}, toggled{&ref};
        scene_->deliver(created, toggled);
    }
    return ref;
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    std::vector<Component*> created, toggled;
    refreshActive(created, toggled);
    scene_->deliver(created, toggled);
}

void SceneObject::reparented() {
    std::vector<Component*> created, toggled;
    refreshActive(created, toggled);
    scene_->deliver(created, toggled);
}

void SceneObject::refreshActive(std::vector<Component*>& created, std::vector<Component*>& toggled) {
    SceneObject* p = parent();
    // The parent's cached flag is enough because parents are updated before their children. A
    // child switched on under an inactive parent stays inactive, and its lists get no entry.
    bool now = activeSelf_ && !template_ && (p ? p->activeInHierarchy_ : !isTemplate());
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (auto& c : components_) {
            // Creation is asked for once in a component's life; later switches only toggle it.
            if (now && !c->created_) created.push_back(c.get());
            toggled.push_back(c.get());
        }
    }
    for (auto* child : transform_.children()) child->object().refreshActive(created, toggled);
}

}  // namespace ash
