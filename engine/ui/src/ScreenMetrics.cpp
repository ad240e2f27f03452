#include <ash/core/Runtime.h>
#include <ash/render/Screen.h>
#include <ash/ui/ScreenMetrics.h>

#include <algorithm>
#include <cmath>

namespace ash::ui {
namespace {

struct Metrics {
    SafeInsets insets;
    float pixelsPerDp = 1;
};

Metrics& state() {
    if (Runtime* rt = Runtime::current()) return rt->state<Metrics>();
    static Metrics none;
    return none;
}

float clean(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

}  // namespace

void setSafeInsets(SafeInsets in) {
    state().insets = {clean(in.left), clean(in.right), clean(in.bottom), clean(in.top)};
}

SafeInsets safeInsets() { return state().insets; }

UiRect safeArea() {
    const float w = float(render::Screen::width()), h = float(render::Screen::height());
    SafeInsets in = state().insets;
    // A window smaller than its insets (a phone's bars on a tiny test window) keeps a pixel.
    auto fit = [](float& a, float& b, float span) {
        const float over = a + b - (span - 1);
        if (over <= 0) return;
        const float total = a + b;
        a -= over * a / total;
        b -= over * b / total;
    };
    fit(in.left, in.right, w);
    fit(in.bottom, in.top, h);
    return {{in.left, in.bottom}, {w - in.right, h - in.top}};
}

void setPixelsPerDp(float pixels) { state().pixelsPerDp = std::isfinite(pixels) ? std::max(pixels, 0.25f) : 1.0f; }

float pixelsPerDp() { return state().pixelsPerDp; }

}  // namespace ash::ui
