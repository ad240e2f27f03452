#include "Scripts/RagdollFallEnemy.h"

#include "Scripts/Commands/Commands.h"

#include <ash/physics/Contact.h>

namespace ashgrove {

void RagdollFallEnemy::describe(ash::TypeBuilder<RagdollFallEnemy>& t) { (void)t; }

void RagdollFallEnemy::onContactBegin(const ash::Contact& contact) {
    if (contact.object && contact.object->tag() == object().tag()) return;
    Tools::PlaySound(&object(), nullptr, false);
}

}  // namespace ashgrove
