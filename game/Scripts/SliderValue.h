#pragma once
// A label beside a slider that shows its value, every frame (the slider may change by mouse,
// keys, pad or code).
#include <ash/core/Core.h>

#include <string>

namespace ash {
class Slider;
class Text;
}  // namespace ash

namespace ashgrove {

class SliderValue : public ash::Behaviour {
    ASH_COMPONENT(SliderValue, ash::Behaviour)
public:
    ash::Ref<ash::Slider> slider;
    ash::Ref<ash::Text> text;
    int decimals = 1;
    bool percent = false;  // 0..1 shown as 0..100 %
    std::string suffix;    // after the number ("°")

    std::string format(float v) const;

protected:
    void onAfterFrame() override;
};

}  // namespace ashgrove
