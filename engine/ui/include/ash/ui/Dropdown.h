#pragma once
// A choice of one option from a list. A click opens a list below it (above it when there is
// no room) drawn on top of its canvas; a click on an option selects it and closes the list, a
// press anywhere else closes it. While the list is open, Up/Down move through the options and
// Return picks one; while closed and focused, Left/Right step the selection.
#include <ash/ui/Callbacks.h>
#include <ash/ui/UiRect.h>
#include <ash/ui/Widget.h>

#include <optional>
#include <string>
#include <vector>

namespace ash {

class Text;

class Dropdown final : public Widget {
    ASH_COMPONENT(Dropdown, Widget)
public:
    std::vector<std::string> options;
    Ref<Text> captionText;  // shows the selected option
    std::vector<MethodBinding> onValueChanged;  // called after the selection changed
    Callbacks<int> changed;
    // The open list: each option a row of the dropdown's height (itemHeight when above 0),
    // labelled in the caption's font size and colour.
    float itemHeight = 0;
    Color listColor{0.12f, 0.12f, 0.12f, 0.96f};
    Color highlightColor{0.35f, 0.35f, 0.45f, 1};
    Color optionTextColor{1, 1, 1, 1};

    int value() const { return value_; }
    // Clamped to the options (0 when there are none); notifies only when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);

    bool isOpen() const { return open_; }
    void open();
    void close();
    int highlighted() const { return highlight_; }

    void activate() override;
    bool step(int direction) override;
    void sync() override;

    // The open list in root canvas units: the whole list, and the rows (index 0 first). Below the
    // drop-down, else above it, else (room on neither side) as far down as the canvas allows.
    UiRect listRect() const;
    UiRect rowRect(int index) const;
    std::optional<int> rowAt(Vec2 canvasPoint) const;
    void moveHighlight(int direction);

protected:
    void onCreate() override { sync(); }
    void onDisabled() override;
    void pointerReleased(const PointerInfo& e, bool last) override;

private:
    friend class UiSystem;
    void set(int index, bool notify);
    int clampIndex(int i) const;
    int value_ = 0;
    int highlight_ = 0;
    bool open_ = false;
};

}  // namespace ash
