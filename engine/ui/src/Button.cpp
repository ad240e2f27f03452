/*
 * Turns the first press and the last release on a button into notifications, each running its
 * bound method list before its code callbacks, and treats a release over the button as a click.
 */
#include <ash/ui/Button.h>

namespace ash {

void invokeAll(const std::vector<MethodBinding>& bindings) {
    // A copy: a called method may change the list it came from.
    const std::vector<MethodBinding> calls = bindings;
    for (const MethodBinding& b : calls) b.invoke();
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).field("onPress", &Button::onPress).field("onRelease", &Button::onRelease);
}

void Button::click() {
    if (!isLive() || !interactable) return;
    invokeAll(onClick);
    clicked.call();
}

void Button::pointerPressed(const PointerInfo&, bool first) {
    if (!first || !interactable) return;
    pressNotified_ = true;
    invokeAll(onPress);
    pressed.call();
}

// The release notice depends on the flag, not on interactable, so a button switched off while held
// still reports the end of its press.
void Button::pointerReleased(const PointerInfo& e, bool last) {
    if (last && pressNotified_) {
        pressNotified_ = false;
        invokeAll(onRelease);
        released.call();
    }
    if (last && e.overTarget) click();
}

void Button::onDisabled() {
    Widget::onDisabled();
    pressNotified_ = false;
}

}  // namespace ash
