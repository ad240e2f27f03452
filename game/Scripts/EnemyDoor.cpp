/*
 * Recognises a door by looking up two bool fields and a method in each component's type
 * information, then reads and opens it through those stored entries.
 */
#include "Scripts/EnemyDoor.h"

namespace ashgrove {

namespace {
// A field of another type gives null too, because isClosed and isLocked read the value through a
// bool pointer.
const ash::FieldInfo* boolField(const ash::TypeInfo& t, std::string_view name) {
    const ash::FieldInfo* f = t.field(name);
    return f && f->type->kind == ash::FieldKind::Bool ? f : nullptr;
}
}  // namespace

EnemyDoor EnemyDoor::on(ash::SceneObject& object) {
    for (const auto& c : object.components()) {
        const ash::TypeInfo& t = c->type();
        const ash::FieldInfo* closed = boolField(t, "isClosed");
        const ash::FieldInfo* locked = boolField(t, "isLocked");
        const ash::MethodInfo* open = t.method("OpenDoor");
        if (!closed || !locked || !open) continue;
        EnemyDoor d;
        d.door_ = c.get();
        d.closed_ = closed;
        d.locked_ = locked;
        d.open_ = open;
        return d;
    }
    return {};
}

// An empty door answers false here and to isLocked, so neither answer proves that a door exists.
bool EnemyDoor::isClosed() const { return door_ && *static_cast<const bool*>(closed_->ptr(*door_)); }
bool EnemyDoor::isLocked() const { return door_ && *static_cast<const bool*>(locked_->ptr(*door_)); }
void EnemyDoor::OpenDoor() const {
    if (door_) open_->call(*door_);
}

}  // namespace ashgrove
