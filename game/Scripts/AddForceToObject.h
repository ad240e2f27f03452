#pragma once
// A small forward nudge a moment after the start, once the physics has settled the object.
#include <ash/core/Core.h>

namespace ashgrove {

class AddForceToObject : public ash::Behaviour {
    ASH_COMPONENT(AddForceToObject, ash::Behaviour)
public:
    static constexpr float kDelay = 0.1f;
    static constexpr float kMaxPush = 1.5f;

    void Force();

protected:
    void onStart() override;
};

}  // namespace ashgrove
