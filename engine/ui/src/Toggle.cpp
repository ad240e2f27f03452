/*
 * Flips an on/off state on key activation or on the last pointer's release over the target. Both
 * go through setIsOn, which ignores an unchanged value and updates the checkmark before listeners
 * run, so they see the new state.
 */
#include <ash/ui/Button.h>
#include <ash/ui/Image.h>
#include <ash/ui/Toggle.h>

namespace ash {

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn_).field("checkmark", &Toggle::checkmark).field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    sync();
    invokeAll(onValueChanged);
    changed.call(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    sync();
}

void Toggle::activate() {
    if (isLive() && interactable) setIsOn(!isOn_);
}

void Toggle::sync() {
    if (auto* m = checkmark.get(); m && m->enabled() != isOn_) m->setEnabled(isOn_);
}

void Toggle::pointerReleased(const PointerInfo& e, bool last) {
    if (last && e.overTarget && interactable) setIsOn(!isOn_);
}

}  // namespace ash
