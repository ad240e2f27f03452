#pragma once
// An on/off box. Changing the state from a click, Return or setIsOn notifies; setting it
// without notification (loading a settings screen) does not. The check mark image is shown
// exactly while the toggle is on.
#include <ash/ui/Callbacks.h>
#include <ash/ui/Widget.h>

#include <vector>

namespace ash {

class Toggle final : public Widget {
    ASH_COMPONENT(Toggle, Widget)
public:
    Ref<Image> checkmark;
    std::vector<MethodBinding> onValueChanged;  // called after the state changed
    Callbacks<bool> changed;

    bool isOn() const { return isOn_; }
    // Notifies only when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void activate() override;
    void sync() override;

protected:
    void onCreate() override { sync(); }
    void pointerReleased(const PointerInfo& e, bool last) override;

private:
    bool isOn_ = false;
};

}  // namespace ash
