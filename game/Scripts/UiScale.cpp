#include "Scripts/UiScale.h"

#include "Scripts/PrefKeys.h"

#include <ash/ui/RectLayout.h>

#include <algorithm>
#include <cmath>

namespace ashgrove {

void UiScale::describe(ash::TypeBuilder<UiScale>& t) {
    t.field("keep", &UiScale::keep).state("applied", &UiScale::applied_);
}

float UiScale::held(float v) { return std::isfinite(v) ? std::clamp(v, kMin, kMax) : 1.0f; }

// Touch controls are made a finger's size at 1: they do not shrink.
float UiScale::bounded(float v) const { return runtime().platform().touch ? std::max(1.0f, held(v)) : held(v); }

void UiScale::onStart() {
    for (ash::SceneObject* child : object().children()) {
        auto* r = child->getComponent<ash::RectLayout>();
        // Pinned to an edge or a corner; what sits in the middle (the crosshair, the messages)
        // and what has a size setting of its own keeps its size.
        if (!r || r->anchorMin != r->anchorMax) continue;
        const ash::Vec2 a = r->anchorMin;
        if (a.x != 0 && a.x != 1 && a.y != 0 && a.y != 1) continue;
        if (std::any_of(keep.begin(), keep.end(), [&](const auto& k) { return k.get() == child; })) continue;
        targets_.push_back({r, r->scale});
    }
    apply(bounded(PrefKeys::UiScale.read(prefs())));
}

void UiScale::onFrame() {
    const float s = bounded(PrefKeys::UiScale.read(prefs()));
    if (s != applied_) apply(s);
}

void UiScale::apply(float s) {
    applied_ = s;
    for (auto& t : targets_)
        if (auto* r = t.rect.get()) r->scale = ash::Vec3(t.base.x * s, t.base.y * s, t.base.z);
}

}  // namespace ashgrove
