#pragma once
// On a part of a limp body: knocks audibly (its own audio source, with the clip it holds)
// whenever it starts touching something of another tag, so the parts of one body, which
// share a tag, stay silent against each other.
#include <ash/core/Core.h>

namespace ashgrove {

class RagdollFallEnemy : public ash::Behaviour {
    ASH_COMPONENT(RagdollFallEnemy, ash::Behaviour)

protected:
    void onContactBegin(const ash::Contact& contact) override;
};

}  // namespace ashgrove
