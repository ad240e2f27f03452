#pragma once
// Static helpers for scene work: moving an object onto another, playing a clip or a sound on
// whatever object or component is at hand, fetching a component, and a small kit of forces,
// tags, scaling, colours, named cubes, rays and world-space buttons.
#include <ash/core/Core.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace ash::audio {
struct AudioClip;
}

namespace ashgrove {

// A loosely typed argument: a scene object stands for itself, a component for the object that
// carries it, anything else (or none) for nothing.
class ObjectArg {
public:
    ObjectArg() = default;
    ObjectArg(std::nullptr_t) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<ash::Object, T>>>
    ObjectArg(T* p) {
        ref_.setRaw(const_cast<std::remove_const_t<T>*>(p));
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<ash::Object, T>>>
    ObjectArg(T& p) : ObjectArg(&p) {}
    template <class T>
    ObjectArg(const ash::Ref<T>& r) : ObjectArg(r.get()) {}

    bool isNone() const { return ref_.rawObject() == nullptr; }
    ash::Object* raw() const { return ref_.rawObject(); }
    // Only when the argument itself is a scene object.
    ash::SceneObject* sceneObject() const;
    // The scene object it stands for, or nullptr.
    ash::SceneObject* resolve() const;

private:
    ash::RefBase ref_;
};

// A text argument that may be none (a null pointer).
class NameArg {
public:
    NameArg(std::nullptr_t) {}
    NameArg(const char* s) : has_(s != nullptr), value_(s ? s : "") {}
    NameArg(std::string_view s) : has_(true), value_(s) {}
    NameArg(const std::string& s) : has_(true), value_(s) {}
    bool has() const { return has_; }
    std::string_view value() const { return value_; }

private:
    bool has_ = false;
    std::string_view value_;
};

class Tools {
public:
    Tools() = delete;

    // Used by the game: they never report anything and do nothing on a missing argument.
    static void Teleport(ObjectArg Object, ObjectArg point, bool withRotation);
    static void PlayAnimation(ObjectArg animSource, NameArg name, bool Fade);
    static void PlaySound(ObjectArg audioSource, std::shared_ptr<ash::audio::AudioClip> clip, bool isHaveClip);
    template <class T>
    static T* GetComponent(const ash::SceneObject* obje) {
        return obje ? obje->getComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetComponent(const ash::Ref<ash::SceneObject>& obje) {
        return GetComponent<T>(obje.get());
    }

    // The kit. Errors go to the error log, everything else to the normal log.
    static void Jump(ObjectArg obj, float jumpHeight);
    static void ThrowObject(ObjectArg obj, ash::Vec3 direction, float force);
    static void Tag(ObjectArg obj, NameArg Tagg);
    static void Find(ash::SceneObject* obj, NameArg Name);
    static void AddUIButtonToObject(ObjectArg obj, std::string_view buttonText, std::function<void()> onClickAction);
    static void ScaleObject(std::string_view name, float scaleX, float scaleY, float scaleZ);
    static void ChangeColor(ObjectArg obj, ash::Color color);
    static float Add(float a, float b) { return a + b; }
    static float Subtract(float a, float b) { return a - b; }
    static void CreateObject(const std::string& name, float x, float y, float z);
    static void MoveObject(const std::string& name, float x, float y, float z);
    static void DestroyObject(const std::string& name);
    static void Raycast(ash::Transform* Point, float distance, std::function<void(ash::SceneObject*)> onHit,
                        std::function<void()> onMiss);
    // Reverses the letters (code points) of a UTF-8 string.
    static std::string ReverseString(std::string_view str);

    // The cubes made by CreateObject, by name.
    static std::map<std::string, ash::Ref<ash::SceneObject>, std::less<>>& objects();

    // How the kit writes values into its messages.
    static std::string format(ash::Vec3 v);
    static std::string format(ash::Color c);
};

}  // namespace ashgrove
