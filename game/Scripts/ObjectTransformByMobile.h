#pragma once
// A widget that takes another layout in the touch build.
#include <ash/core/Core.h>

namespace ash {
class RectLayout;
}

namespace ashgrove {

class ObjectTransformByMobile : public ash::Behaviour {
    ASH_COMPONENT(ObjectTransformByMobile, ash::Behaviour)
public:
    ash::Ref<ash::RectLayout> rect2;  // the touch-build layout

protected:
    void onStart() override;
};

}  // namespace ashgrove
