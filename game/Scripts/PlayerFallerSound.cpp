#include "Scripts/PlayerFallerSound.h"

#include "Scripts/Commands/Commands.h"

#include <ash/physics/Contact.h>

namespace ashgrove {

void PlayerFallerSound::describe(ash::TypeBuilder<PlayerFallerSound>& t) { (void)t; }

void PlayerFallerSound::onContactBegin(const ash::Contact& contact) {
    if (contact.object && contact.object->hasTag("Player")) return;  // the body touching itself
    Tools::PlaySound(&object(), nullptr, false);
}

}  // namespace ashgrove
