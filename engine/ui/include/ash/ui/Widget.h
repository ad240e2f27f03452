#pragma once
// Base of the widgets the player operates (buttons, toggles, sliders, dropdowns): the
// interactable flag, a tint of their image by state, keyboard focus, and pointer tracking.
// A widget that is not interactable still stops presses (they do not fall through to what is
// behind it) but does nothing with them.
#include <ash/core/Component.h>
#include <ash/ui/PointerHandler.h>

#include <vector>

namespace ash {

class Image;
class UiSystem;

class Widget : public Component, public PointerHandler {
public:
    static void describe(TypeBuilder<Widget>& t);

    bool interactable = true;
    Ref<Image> targetImage;  // tinted by the state; none: the Image on this object
    Color normalTint{1, 1, 1, 1};
    Color focusedTint{0.85f, 0.85f, 0.85f, 1};
    Color pressedTint{0.65f, 0.65f, 0.65f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    bool isPressed() const { return !pressing_.empty(); }
    bool isFocused() const { return focused_; }
    bool canFocus() const { return isLive() && interactable; }
    Color currentTint() const;
    Image* tintedImage() const;

    // Keyboard: Return on the focused widget.
    virtual void activate() {}
    // Keyboard: Left (-1) or Right (+1) on the focused widget; false when it does not use them
    // (focus moves instead).
    virtual bool step(int direction) {
        (void)direction;
        return false;
    }
    // Brings linked parts (a toggle's mark, a slider's fill and handle, a dropdown's caption) in
    // line with the state; the widget system calls it before each layout.
    virtual void sync() {}

    void onPointerPress(const PointerInfo& e) final;
    void onPointerDrag(const PointerInfo& e) final;
    void onPointerRelease(const PointerInfo& e) final;

protected:
    Widget() = default;
    void onDisabled() override;
    // Called for each pointer in turn; `first`/`last`: no other pointer holds the widget.
    virtual void pointerPressed(const PointerInfo& e, bool first) { (void)e, (void)first; }
    virtual void pointerDragged(const PointerInfo& e) { (void)e; }
    virtual void pointerReleased(const PointerInfo& e, bool last) { (void)e, (void)last; }

private:
    friend class UiSystem;
    std::vector<int> pressing_;
    bool focused_ = false;
};

}  // namespace ash
