#pragma once
// A push button. A click is the release over the button of the last pointer holding it (or
// Return while it has the keyboard focus). Press and release notifications serve hold-to-act buttons:
// press when the first pointer goes down on it, release when the last one lets go.
#include <ash/ui/Callbacks.h>
#include <ash/ui/Widget.h>

#include <vector>

namespace ash {

class Button final : public Widget {
    ASH_COMPONENT(Button, Widget)
public:
    std::vector<MethodBinding> onClick;
    std::vector<MethodBinding> onPress;
    std::vector<MethodBinding> onRelease;
    Callbacks<> clicked;
    Callbacks<> pressed;
    Callbacks<> released;

    // A click from code: notifies when the button is live and interactable.
    void click();
    void activate() override { click(); }

protected:
    void onDisabled() override;
    void pointerPressed(const PointerInfo& e, bool first) override;
    void pointerReleased(const PointerInfo& e, bool last) override;

private:
    bool pressNotified_ = false;
};

// Runs each binding in order (a missing target or method logs one error and is skipped).
void invokeAll(const std::vector<MethodBinding>& bindings);

}  // namespace ash
