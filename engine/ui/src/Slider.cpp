/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Setters, steps and pointer input all end in set, which constrains the value, updates
 * the anchors and then notifies if asked. Pointer positions are measured along the track and
 * become a fraction of the range.
 */
#include <ash/core/SceneObject.h>
#include <ash/ui/Button.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Slider.h>

#include <algorithm>
#include <cmath>

namespace ash {

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("wholeNumbers", &Slider::whole_)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
}

void Slider::onCreate() {
    // Scene values are taken as they are, only put in order and in range (no notification).
    if (min_ > max_) std::swap(min_, max_);
    value_ = constrain(value_);
    sync();
}

float Slider::constrain(float v) const {
    // NaN must be replaced first, since clamp would let it through. Clamping comes last so that
    // the range wins over rounding: with whole numbers in 0..2.5, 2.6 rounds to 3 and ends as 2.5.
    if (std::isnan(v)) v = min_;
    if (whole_) v = std::round(v);
    return std::clamp(v, min_, max_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::set(float v, bool notify) {
    v = constrain(v);
    // Compares after constraining, so setting 5 on a 0..1 slider already at 1 notifies nobody. It
    // also ends the recursion when a listener sets the same value again.
    if (v == value_) return;
    value_ = v;
    sync();
    if (!notify) return;
    invokeAll(onValueChanged);
    changed.call(v);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }
void Slider::setNormalizedValue(float n) { set(min_ + std::clamp(n, 0.0f, 1.0f) * (max_ - min_), true); }

void Slider::setRange(float a, float b) {
    if (a > b) std::swap(a, b);
    min_ = a;
    max_ = b;
    set(value_, true);
    // Needed even when set returned early: an unchanged 5 sits at 0.5 in 0..10 but at 0.25 in
    // 0..20.
    sync();
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

namespace {
bool horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

bool Slider::step(int dir) {
    if (!interactable) return true;
    const float amount = whole_ ? 1.0f : (max_ - min_) / 10.0f;
    // Only RightToLeft flips the sign; both vertical directions raise the value for a positive
    // dir.
    const int sign = (horizontal(direction) && reversed(direction)) ? -dir : dir;
    setValue(value_ + amount * float(sign));
    return true;
}

// Only the anchors along the slider's axis are written. At 0.25 in a reversed direction the fill
// spans 0.75..1 and the handle sits at 0.75.
void Slider::sync() {
    const int axis = horizontal(direction) ? 0 : 1;
    const float n = normalizedValue();
    const bool rev = reversed(direction);
    if (auto* f = fillRect.get()) {
        f->anchorMin[axis] = rev ? 1 - n : 0;
        f->anchorMax[axis] = rev ? 1 : n;
    }
    if (auto* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = rev ? 1 - n : n;
}

void Slider::pointerPressed(const PointerInfo& e, bool) { follow(e); }
void Slider::pointerDragged(const PointerInfo& e) { follow(e); }

void Slider::follow(const PointerInfo& e) {
    if (!interactable) return;
    // The track: the rectangle the handle (else the fill) moves in.
    const SceneObject* track = &object();
    if (auto* h = handleRect.get(); h && h->object().parent()) track = h->object().parent();
    else if (auto* f = fillRect.get(); f && f->object().parent()) track = f->object().parent();
    auto local = screenToLocal(*track, e.position, e.camera);
    if (!local) return;
    const UiRect r = placementOf(*track).rect;
    const int axis = horizontal(direction) ? 0 : 1;
    if (r.size()[axis] <= 0) return;
    // On a track of -100..100, a local 50 gives 0.75, or 0.25 when reversed. Points beyond the
    // ends are clamped by setNormalizedValue.
    float n = ((*local)[axis] - r.min[axis]) / r.size()[axis];
    if (reversed(direction)) n = 1 - n;
    setNormalizedValue(n);
}

}  // namespace ash
