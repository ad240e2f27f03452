#pragma once
// A scene object: a name, a tag, a layer, an active flag, a static flag, a Transform and
// further components. Objects are owned by their scene.
#include <ash/core/Component.h>
#include <ash/core/Transform.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Scene;

class SceneObject final : public Object {
public:
    static constexpr const char* kUntagged = "Untagged";

    ~SceneObject() override;
    // From the same pools as components: objects made together sit together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = t.empty() ? kUntagged : std::move(t); }
    bool hasTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) {  // counted as a tracked write: the physics world keeps layers
        layer_ = (l >= 0 && l < 32) ? l : 0;
        noteTrackedWrite();
    }
    bool isStatic() const { return static_; }
    void setStatic(bool s) { static_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() const { return const_cast<Transform&>(transform_); }
    Scene& scene() const { return *scene_; }
    SceneObject* parent() const {
        Transform* p = transform_.parent();
        return p ? &p->object() : nullptr;
    }
    std::vector<SceneObject*> children() const;
    SceneObject* findChild(std::string_view path) const;
    std::string path() const;  // names from the root, "House/Door1/Hinge"

    // Held out of the scene: never active, never found, copied by Scene::instantiate.
    bool isTemplate() const;
    bool isPendingDestroy() const { return pendingDestroy_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        // The exact kind first: most asks name a final kind, and a cast walks the hierarchy.
        if constexpr (std::is_final_v<T>) {
            for (auto& c : components_)
                if (&c->type() == &typeOf<T>()) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : components_)
                if (auto* t = componentCast<T>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : children())
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo& kind) const;

    // Adds a component. On an active object its creation and enable run at once.
    template <class T>
    T& addComponent() {
        return static_cast<T&>(attach(std::unique_ptr<Component>(new T())));
    }
    Component& addComponent(const TypeInfo& kind);
    Component& attach(std::unique_ptr<Component> c);

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    SceneObject(Scene& scene, std::string name);
    void reparented();  // the parent changed: activity follows the new parent
    void refreshActive(std::vector<Component*>& created, std::vector<Component*>& toggled);

    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool static_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;  // the Transform first, not owned there
    // Part of the object, so reaching it costs no load: the commonest walk (a reference, its
    // object, its pose) then waits for one cache miss, not two in a row. Last: it goes first.
    Transform transform_;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace ash
