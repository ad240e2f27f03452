#pragma once
// A value between minValue and maxValue (whole numbers when asked), set by pressing or
// dragging along the slider or with Left/Right while focused. The fill rectangle stretches from
// the start to the value and the handle rectangle sits at the value (both by their anchors, so
// they should be children of the track: the handle's parent, else the fill's, else the slider).
#include <ash/ui/Callbacks.h>
#include <ash/ui/Widget.h>

#include <vector>

namespace ash {

class RectLayout;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Widget {
    ASH_COMPONENT(Slider, Widget)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
    std::vector<MethodBinding> onValueChanged;  // called after the value changed
    Callbacks<float> changed;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    // 0..1 along the range (0 when the range is empty).
    float normalizedValue() const;

    // The value is clamped to the range and rounded when whole numbers are asked for; notifies
    // only when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setNormalizedValue(float n);
    // Re-clamps the value (notifying when that moves it). A reversed range is put in order.
    void setRange(float minValue, float maxValue);
    void setWholeNumbers(bool on);

    bool step(int direction) override;
    void sync() override;

protected:
    void onCreate() override;
    void pointerPressed(const PointerInfo& e, bool first) override;
    void pointerDragged(const PointerInfo& e) override;

private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void follow(const PointerInfo& e);
    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace ash

ASH_ENUM_NAMES(ash::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
