#pragma once
// What an enemy sees of a door: the door component on a collider's object, found by its field
// table (bool "isClosed" and "isLocked", method "OpenDoor"), so any door kind of the house
// serves without the enemies knowing it.
#include <ash/core/Core.h>

namespace ashgrove {

class EnemyDoor {
public:
    EnemyDoor() = default;
    // The first component on the object that reads as a door; empty if none does.
    static EnemyDoor on(ash::SceneObject& object);

    explicit operator bool() const { return bool(door_); }
    bool operator==(const EnemyDoor& o) const { return door_.get() == o.door_.get(); }
    ash::SceneObject* object() const { return door_ ? &door_->object() : nullptr; }

    bool isClosed() const;
    bool isLocked() const;
    void OpenDoor() const;

private:
    ash::Ref<ash::Component> door_;
    const ash::FieldInfo* closed_ = nullptr;
    const ash::FieldInfo* locked_ = nullptr;
    const ash::MethodInfo* open_ = nullptr;
};

}  // namespace ashgrove
