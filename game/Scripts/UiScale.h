#pragma once
// The player's interface size ("UIScale", 0.8..1.1; touch mode 1..1.1, its controls are a
// finger's size at 1): on the interface canvas's object, it scales every widget pinned to an
// edge or a corner of the screen (the counters, the touch stick and buttons) about its pivot. Stretched groups (full-screen overlays, the pause
// screen) keep their size, so they still cover what they cover. Follows the store at once.
#include <ash/core/Core.h>

#include <vector>

namespace ash {
class RectLayout;
}

namespace ashgrove {

class UiScale : public ash::Behaviour {
    ASH_COMPONENT(UiScale, ash::Behaviour)
public:
    static constexpr float kMin = 0.8f, kMax = 1.1f;
    static float held(float stored);  // the stored value held to kMin..kMax (1 when not a number)

    std::vector<ash::Ref<ash::SceneObject>> keep;  // children left as they are

    float applied() const { return applied_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    struct Target {
        ash::Ref<ash::RectLayout> rect;
        ash::Vec3 base;
    };
    void apply(float s);
    float bounded(float stored) const;
    std::vector<Target> targets_;
    float applied_ = 1;
};

}  // namespace ashgrove
