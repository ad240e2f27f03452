#pragma once
// A message or overlay that hides itself two seconds after each time it is shown.
#include <ash/core/Core.h>

namespace ashgrove {

class deactivateTexts : public ash::Behaviour {
    ASH_COMPONENT(deactivateTexts, ash::Behaviour)
public:
    static constexpr float kShowTime = 2;

    void Deact();

protected:
    void onEnabled() override;
};

}  // namespace ashgrove
