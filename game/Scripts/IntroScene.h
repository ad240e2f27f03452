#pragma once
// The intro ("IntroScene"): a timed sequence, then the house. Escape, or a tap on a touch
// screen, goes straight to the house.
#include <ash/core/Core.h>

namespace ashgrove {

class IntroScene : public ash::Behaviour {
    ASH_COMPONENT(IntroScene, ash::Behaviour)
public:
    static constexpr float kFirstWait = 9.1f, kBlackWait = 1.5f, kTextWait = 1;

    ash::Ref<ash::SceneObject> BlackScene;
    ash::Ref<ash::SceneObject> Text;

    // Loads the house at once.
    void ClickEsc();
    bool loading() const { return loading_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    ash::Routine Sequence();
    bool loading_ = false;
};

}  // namespace ashgrove
