#pragma once
// A component is one piece of an object's behaviour or data. Engine components (colliders,
// cameras, audio sources) and game behaviours all derive from it.
#include <ash/core/Object.h>
#include <ash/core/Reflect.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class SceneObject;
class Transform;
class Scene;
class Runtime;
class MembershipBase;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return *transform_; }
    Scene& scene() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy: its callbacks run.
    bool isLive() const { return live_; }

    // Components of one size come from one pool, so the components of a kind sit side by side
    // and the per-frame walks over them stream through memory instead of hopping about the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual const TypeInfo& type() const = 0;
    static void describe(TypeBuilder<Component>& t);
    // A behaviour (frame steps, physics callbacks): known without a cast.
    bool isBehaviour() const { return behaviour_; }

    template <class T>
    T* getComponent() const;

    // A set-up fault of this component (a reference or asset the scene did not give it), logged
    // once per field as "<Kind> on '<object path>': <field> <what>". Each field is reported on
    // its own, so one missing piece never hides another. True the first time for that field.
    bool reportMissing(std::string_view field, std::string_view what = "is not set") const;
    bool hasReported(std::string_view field) const;
    // "<Kind> on '<object path>'": how log lines name this component.
    std::string label() const;

protected:
    Component() = default;
    // Lifecycle. Creation runs once, the first time the object is active; enable and disable
    // follow the enabled flag and the object's activity; destroying runs before the memory goes.
    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onDestroying() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class MembershipBase;
    void setLive(bool on);
    MembershipBase* memberships_ = nullptr;  // worlds it is in while live (ash/core/Membership.h)

    SceneObject* object_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, kept here: the commonest thing a step touches
    // The scene's per-kind index: the exact kind, the place in its list and the order of joining.
    const TypeInfo* indexKind_ = nullptr;
    std::uint32_t indexSlot_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;

protected:
    bool behaviour_ = false;  // set by Behaviour

private:
    std::uint64_t indexSeq_ = 0;
};

// The component as kind T, or nullptr. Registered kinds answer from the kind tables (a short walk
// up the bases, where dynamic_cast compares type names); a kind whose chain of bases is not
// wholly registered falls back to dynamic_cast.
template <class T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        const TypeInfo& want = typeOf<T>();
        if (!want.described) return dynamic_cast<T*>(c);
        const TypeInfo& root = typeOf<Component>();
        for (const TypeInfo* t = &c->type(); t; t = t->base) {
            if (t == &want) return static_cast<T*>(c);
            if (!t->described) break;
            if (t == &root) return nullptr;
        }
    }
    return dynamic_cast<T*>(c);
}

}  // namespace ash
