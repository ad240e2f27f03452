#include "Scripts/AddForce.h"

#include <ash/physics/PhysicsBody.h>

namespace ashgrove {

void AddForce::describe(ash::TypeBuilder<AddForce>& t) { (void)t; }

void AddForce::onCreate() {
    const int n = random().range(kMin, kMax);
    if (auto* rb = getComponent<ash::PhysicsBody>())
        rb->addImpulse(transform().forward() * float(n));
    else
        reportMissing("PhysicsBody", "is missing on the object; it gets no push");
}

}  // namespace ashgrove
