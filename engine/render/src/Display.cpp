#include <ash/render/Display.h>

#include <ash/core/Runtime.h>

#include <algorithm>
#include <cmath>

namespace ash::render {

namespace {
// Kept by the runtime, like the quality level and the screen: each runtime starts at 1.
struct DisplayState {
    float brightness = 1;
};
float& current() { return Runtime::currentState<DisplayState>().brightness; }
}  // namespace

float Display::brightness() { return current(); }

void Display::setBrightness(float b) { current() = std::isfinite(b) ? std::clamp(b, kMinBrightness, kMaxBrightness) : 1.0f; }

float Display::apply(float channel) { return std::pow(std::clamp(channel, 0.0f, 1.0f), 1.0f / current()); }

}  // namespace ash::render
