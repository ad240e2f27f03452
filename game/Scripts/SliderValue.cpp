#include "Scripts/SliderValue.h"

#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ashgrove {

void SliderValue::describe(ash::TypeBuilder<SliderValue>& t) {
    t.field("slider", &SliderValue::slider)
        .field("text", &SliderValue::text)
        .field("decimals", &SliderValue::decimals)
        .field("percent", &SliderValue::percent)
        .field("suffix", &SliderValue::suffix);
}

std::string SliderValue::format(float v) const {
    if (percent) return fmt::format("{}%{}", int(std::lround(v * 100)), suffix);
    return fmt::format("{:.{}f}{}", v, std::clamp(decimals, 0, 4), suffix);
}

void SliderValue::onAfterFrame() {
    if (!slider) {
        reportMissing("slider");
        return;
    }
    if (!text) {
        reportMissing("text");
        return;
    }
    text->text = format(slider->value());
    text->translate = false;  // a number
}

}  // namespace ashgrove
