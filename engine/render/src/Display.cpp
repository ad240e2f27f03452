/*
 * Keeps one brightness for the whole process and applies it as a gamma curve: apply raises a
 * clamped channel to 1 / brightness.
 */
#include <ash/render/Display.h>

#include <algorithm>
#include <cmath>

namespace ash::render {

namespace {
float current = 1;
}

float Display::brightness() { return current; }

void Display::setBrightness(float b) { current = std::isfinite(b) ? std::clamp(b, kMinBrightness, kMaxBrightness) : 1.0f; }

float Display::apply(float channel) { return std::pow(std::clamp(channel, 0.0f, 1.0f), 1.0f / current); }

}  // namespace ash::render
