#pragma once
// Field and method tables. Each component kind declares, beside its class, a table of its
// fields (name, type; the default is the constructor's value) and of the methods that can be
// called by name (delayed calls, clip events, button bindings). The table is the one source for
// scene loading, copying templates, reports and tests.
#include <ash/core/Asset.h>
#include <ash/core/Layers.h>
#include <ash/core/Math.h>
#include <ash/core/Object.h>
#include <ash/core/Tracked.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ash {

class Component;
class SceneObject;
class TypeInfo;
class Behaviour;
struct BehaviourSteps;
template <class T>
struct StepAccess;  // ash/core/Behaviour.h

template <class T>
TypeInfo& typeOf();

// A call of a named method on a component, stored in scene files (a button's click).
struct MethodBinding {
    Ref<Component> target;
    std::string method;
    // Calls the method; false (and one error in the log) when the target or method is missing.
    bool invoke() const;
};

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Quat, LayerMask, Enum,
    ObjectRef, ComponentRef, Asset, Binding, List
};

struct FieldType {
    FieldKind kind;
    std::string name;                       // "float", "ref<Camera>", "list<ref<Transform>>", ...
    void (*copy)(void* dst, const void* src) = nullptr;
    // ComponentRef: the kind referred to (nullptr: any component). ObjectRef/ComponentRef are RefBase.
    const TypeInfo* (*refTarget)() = nullptr;
    // Enum: names of the values 0..n-1, stored in an int-sized enum.
    std::span<const std::string_view> enumNames{};
    // Asset: the asset kind and access to the shared_ptr field.
    const char* assetKind = nullptr;
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;
    // List: the element type and access to the vector.
    const FieldType* element = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
    // A Tracked<T> field: a writer through a raw pointer calls noteTrackedWrite().
    bool tracked = false;
};

// Enumerations used as fields declare their names:  ASH_ENUM_NAMES(WrapMode, "Once", "Loop", "Clamp")
template <class E>
struct EnumNames;
#define ASH_ENUM_NAMES(E, ...)                                              \
    template <>                                                             \
    struct ash::EnumNames<E> {                                              \
        static constexpr std::string_view names[] = {__VA_ARGS__};          \
    }

template <class T, class = void>
struct FieldTraits;  // no table entry for this type: add a specialisation or change the field

namespace detail {
template <class T>
void copyValue(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
const FieldType& simpleType(FieldKind k, const char* name) {
    static const FieldType t{k, name, &copyValue<T>};
    return t;
}
}  // namespace detail

#define ASH_SIMPLE_FIELD(T, K, N) \
    template <>                   \
    struct FieldTraits<T> {       \
        static const FieldType& type() { return detail::simpleType<T>(FieldKind::K, N); } \
    }
ASH_SIMPLE_FIELD(bool, Bool, "bool");
ASH_SIMPLE_FIELD(int, Int, "int");
ASH_SIMPLE_FIELD(float, Float, "float");
ASH_SIMPLE_FIELD(std::string, String, "string");
ASH_SIMPLE_FIELD(Vec2, Vec2, "vec2");
ASH_SIMPLE_FIELD(Vec3, Vec3, "vec3");
ASH_SIMPLE_FIELD(Vec4, Vec4, "vec4");
ASH_SIMPLE_FIELD(Color, Color, "color");
ASH_SIMPLE_FIELD(Quat, Quat, "rotation");
ASH_SIMPLE_FIELD(LayerMask, LayerMask, "layermask");
ASH_SIMPLE_FIELD(MethodBinding, Binding, "binding");
#undef ASH_SIMPLE_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(sizeof(E) == sizeof(int), "enum fields are int-sized");
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Enum, "enum", &detail::copyValue<E>};
            f.enumNames = std::span<const std::string_view>(EnumNames<E>::names);
            return f;
        }();
        return t;
    }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static const FieldType& type() { return detail::simpleType<Ref<SceneObject>>(FieldKind::ObjectRef, "ref<object>"); }
};

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<!std::is_same_v<C, SceneObject>>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::ComponentRef, "ref<component>", &detail::copyValue<Ref<C>>};
            f.refTarget = []() -> const TypeInfo* { return &typeOf<C>(); };
            return f;
        }();
        return t;
    }
};

template <AssetType A>
struct FieldTraits<std::shared_ptr<A>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Asset, std::string("asset<") + A::kAssetKind + ">",
                        &detail::copyValue<std::shared_ptr<A>>};
            f.assetKind = A::kAssetKind;
            f.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const std::shared_ptr<A>*>(p); };
            f.setAsset = [](void* p, std::shared_ptr<Asset> a) {
                auto typed = std::dynamic_pointer_cast<A>(a);
                if (a && !typed) return false;
                *static_cast<std::shared_ptr<A>*>(p) = typed;
                return true;
            };
            return f;
        }();
        return t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            const FieldType& el = FieldTraits<E>::type();
            FieldType f{FieldKind::List, "list<" + el.name + ">", &detail::copyValue<std::vector<E>>};
            f.element = &el;
            f.size = [](const void* p) { return static_cast<const std::vector<E>*>(p)->size(); };
            f.resize = [](void* p, std::size_t n) { static_cast<std::vector<E>*>(p)->resize(n); };
            f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(p))[i]; };
            return f;
        }();
        return t;
    }
};

// A tracked field is read and written as its value (the wrapper holds only the value); copies
// through the table count as writes.
template <class T>
struct FieldTraits<Tracked<T>> {
    static_assert(sizeof(Tracked<T>) == sizeof(T));
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f = FieldTraits<T>::type();
            f.copy = &detail::copyValue<Tracked<T>>;
            f.tracked = true;
            return f;
        }();
        return t;
    }
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    bool editor = true;  // set from scene files; false: public run-time state, reported only
    std::function<void*(Component&)> address;
    void* ptr(Component& c) const { return address(c); }
    const void* ptr(const Component& c) const { return address(const_cast<Component&>(c)); }
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract kinds
    bool (*isInstance)(const Component&) = nullptr;
    const std::type_info* cppType = nullptr;  // the class registered under this kind
    // A behaviour kind's steps, called for a stretch of its behaviours without a virtual call
    // each; only for behaviours whose class is exactly cppType.
    const BehaviourSteps* steps = nullptr;
    std::vector<FieldInfo> fields;    // this kind's own fields, in declaration order
    std::vector<MethodInfo> methods;  // this kind's own methods
    bool described = false;

    // Own and inherited fields, base first.
    std::vector<const FieldInfo*> allFields() const;
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

template <class T>
TypeInfo& typeOf() {
    static TypeInfo t = [] {
        TypeInfo i;
        if constexpr (std::is_same_v<T, Component>)
            i.isInstance = [](const Component&) { return true; };
        else
            i.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return i;
    }();
    return t;
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field set from scene files (and reported).
    template <class M, class Owner>
    TypeBuilder& field(const char* name, M Owner::*member) {
        return add(name, member, true);
    }
    // Public run-time state: reported, never read from scene files.
    template <class M, class Owner>
    TypeBuilder& state(const char* name, M Owner::*member) {
        return add(name, member, false);
    }
    template <class Owner>
    TypeBuilder& method(const char* name, void (Owner::*fn)()) {
        info_.methods.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeInfo& info() { return info_; }

private:
    template <class M, class Owner>
    TypeBuilder& add(const char* name, M Owner::*member, bool editor) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = name;
        f.type = &FieldTraits<M>::type();
        f.editor = editor;
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info_;
};

// The registry of component kinds by name. Kinds are added once at start-up by each module's
// registerComponents(); a kind's table is filled by its static describe(TypeBuilder<T>&).
class Registry {
public:
    static Registry& global();

    // A kind declared with ASH_COMPONENT(T, Base): its name and base come from the declaration.
    // A name may be given to register a test's local kind under a name of its own.
    template <class T>
    TypeInfo& add(const char* name = T::kKindName) {
        TypeInfo& t = addAs<T, typename T::KindBase>(name);
        if constexpr (std::is_base_of_v<Behaviour, T>) t.steps = StepAccess<T>::table();
        return t;
    }
    // The root of the hierarchy and kinds declared without the macro.
    template <class T, class Base = void>
    TypeInfo& addAs(const char* name) {
        TypeInfo& t = typeOf<T>();
        if (t.described) return t;
        t.name = name;
        t.cppType = &typeid(T);
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>);
            t.base = &typeOf<Base>();
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> b(t);
        T::describe(b);
        t.described = true;
        insert(t);
        return t;
    }
    const TypeInfo* find(std::string_view name) const;
    const std::vector<TypeInfo*>& all() const { return kinds_; }

private:
    void insert(TypeInfo& t);
    std::vector<TypeInfo*> kinds_;
};

// In a component class:  ASH_COMPONENT(GameController, ash::Behaviour)
// and in its .cpp:        void GameController::describe(ash::TypeBuilder<GameController>& t) { ... }
// The install function then registers it with Registry::global().add<GameController>().
#define ASH_COMPONENT(T, Base)                                             \
public:                                                                    \
    using KindBase = Base;                                                 \
    [[maybe_unused]] static constexpr const char* kKindName = #T;          \
    const ::ash::TypeInfo& type() const override { return ::ash::typeOf<T>(); } \
    friend struct ::ash::StepAccess<T>;                                    \
    static void describe(::ash::TypeBuilder<T>& t);

}  // namespace ash
