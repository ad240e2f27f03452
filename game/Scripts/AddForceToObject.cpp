#include "Scripts/AddForceToObject.h"

#include <ash/physics/PhysicsBody.h>

namespace ashgrove {

void AddForceToObject::describe(ash::TypeBuilder<AddForceToObject>& t) {
    t.method("Force", &AddForceToObject::Force);
}

void AddForceToObject::onStart() { callLater("Force", kDelay); }

void AddForceToObject::Force() {
    const float n = random().range(0.0f, kMaxPush);
    if (auto* rb = getComponent<ash::PhysicsBody>())
        rb->addImpulse(transform().forward() * n);
    else
        reportMissing("PhysicsBody", "is missing on the object; it gets no push");
}

}  // namespace ashgrove
