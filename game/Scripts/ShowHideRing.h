#pragma once
// The aiming ring: shown while the interaction ray rests on an object with one of the listed
// tags. Touch devices use their own, larger ring.
#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ashgrove {

class ShowHideRing : public ash::Behaviour {
    ASH_COMPONENT(ShowHideRing, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> MobileRing;
    ash::Ref<ash::SceneObject> Ring;
    std::vector<std::string> tagsToCheck;

protected:
    void onStart() override;
    void onFrame() override;

private:
    ash::Ref<ash::SceneObject> Item;
};

}  // namespace ashgrove
