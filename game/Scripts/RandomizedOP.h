#pragma once
// Shows one object drawn at random from a list of alternatives.
#include <ash/core/Core.h>

#include <vector>

namespace ashgrove {

// Shows one of its alternatives, drawn from Startf to the last.
class RandomizedOP : public ash::Behaviour {
    ASH_COMPONENT(RandomizedOP, ash::Behaviour)
public:
    std::vector<ash::Ref<ash::SceneObject>> Ops;
    int Startf = 1;
    int picked = -1;  // the index shown, -1 before the start or when nothing could be drawn

protected:
    void onStart() override;
};

}  // namespace ashgrove
