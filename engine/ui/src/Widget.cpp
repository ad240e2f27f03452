/*
 * Tracks which pointers hold a widget and picks its tint from that and its focus. The public
 * pointer events filter by id and pass on to pointerPressed, pointerDragged and pointerReleased,
 * telling them whether the pointer is the first down or the last up.
 */
#include <ash/core/SceneObject.h>
#include <ash/ui/Image.h>
#include <ash/ui/Widget.h>

#include <algorithm>

namespace ash {

void Widget::describe(TypeBuilder<Widget>& t) {
    t.field("interactable", &Widget::interactable)
        .field("targetImage", &Widget::targetImage)
        .field("normalTint", &Widget::normalTint)
        .field("focusedTint", &Widget::focusedTint)
        .field("pressedTint", &Widget::pressedTint)
        .field("disabledTint", &Widget::disabledTint);
}

Color Widget::currentTint() const {
    if (!interactable) return disabledTint;
    if (isPressed()) return pressedTint;
    if (focused_) return focusedTint;
    return normalTint;
}

Image* Widget::tintedImage() const {
    if (auto* i = targetImage.get()) return i;
    return getComponent<Image>();
}

void Widget::onPointerPress(const PointerInfo& e) {
    // Read before the id is added, or it would never be true.
    const bool first = pressing_.empty();
    if (std::find(pressing_.begin(), pressing_.end(), e.pointerId) == pressing_.end()) pressing_.push_back(e.pointerId);
    pointerPressed(e, first);
}

void Widget::onPointerDrag(const PointerInfo& e) {
    if (std::find(pressing_.begin(), pressing_.end(), e.pointerId) != pressing_.end()) pointerDragged(e);
}

void Widget::onPointerRelease(const PointerInfo& e) {
    auto it = std::find(pressing_.begin(), pressing_.end(), e.pointerId);
    // The pointer is unknown when the widget was disabled during the press, so that release does
    // not count as a click.
    if (it == pressing_.end()) return;
    pressing_.erase(it);
    pointerReleased(e, pressing_.empty());
}

void Widget::onDisabled() {
    pressing_.clear();
    focused_ = false;
}

}  // namespace ash
