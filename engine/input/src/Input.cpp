#include <ash/input/Input.h>

#include <algorithm>
#include <cmath>

namespace ash {
namespace {

bool validKey(Key k) { return k != Key::Unknown && std::size_t(k) < std::size_t(Key::Count); }
bool validButton(int b) { return b >= 0 && b < 3; }
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A source's event that would put nonsense into the state (an unknown key, a NaN) is dropped
// before it is queued or recorded.
bool acceptable(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: return validKey(e.key);
        case InputEvent::Type::Axis: return !e.axis.empty() && std::isfinite(e.value);
        case InputEvent::Type::MouseMove:
        case InputEvent::Type::MouseDelta: return finite(e.vec);
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp: return validButton(e.button);
        case InputEvent::Type::Pointer: return finite(e.pointer.position);
        case InputEvent::Type::FocusLost: return true;
    }
    return false;
}

InputEvent makeEvent(InputEvent::Type t) {
    InputEvent e{};
    e.type = t;
    return e;
}

bool isMoveAxis(std::string_view name) { return name == "Horizontal" || name == "Vertical"; }

}  // namespace

Input::Input() = default;

bool Input::keyDown(Key k) const { return validKey(k) && down_[std::size_t(k)]; }
bool Input::keyHeld(Key k) const { return validKey(k) && held_[std::size_t(k)]; }
bool Input::keyUp(Key k) const { return validKey(k) && up_[std::size_t(k)]; }
bool Input::anyKeyDown() const { return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }); }

bool Input::mouseDown(MouseButton b) const { return mDown_[std::size_t(b) % 3]; }
bool Input::mouseHeld(MouseButton b) const { return mHeld_[std::size_t(b) % 3]; }
bool Input::mouseUp(MouseButton b) const { return mUp_[std::size_t(b) % 3]; }

float Input::axis(std::string_view name) const {
    if (auto it = axes_.find(name); it != axes_.end()) return it->second;
    auto held = [this](Key k) { return held_[std::size_t(k)] ? 1.0f : 0.0f; };
    auto either = [&](Key a, Key b) { return std::max(held(a), held(b)); };
    if (name == "Horizontal") return either(Key::D, Key::Right) - either(Key::A, Key::Left);
    if (name == "Vertical") return either(Key::W, Key::Up) - either(Key::S, Key::Down);
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisPerPixel;
    return 0;
}

void Input::feed(const InputEvent& e) {
    if (!acceptable(e)) return;
    if (observer_) observer_(e);
    queue_.push_back(e);
}

void Input::keyEvent(Key k, bool down) {
    InputEvent e = makeEvent(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
    e.key = k;
    feed(e);
}

Key Input::gameKey(Key physical) const {
    auto it = keyMap_.find(physical);
    return it == keyMap_.end() ? physical : it->second;
}

void Input::keyboardKey(Key physical, bool down) {
    const Key k = gameKey(physical);
    if (k != Key::Unknown) keyEvent(k, down);
}

void Input::setAxis(std::string name, float value) {
    InputEvent e = makeEvent(InputEvent::Type::Axis);
    e.axis = std::move(name);
    e.value = value;
    feed(e);
}

void Input::mouseMove(glm::vec2 pos) {
    InputEvent e = makeEvent(InputEvent::Type::MouseMove);
    e.vec = pos;
    feed(e);
}

void Input::mouseMotion(glm::vec2 deltaPixels) {
    InputEvent e = makeEvent(InputEvent::Type::MouseDelta);
    e.vec = deltaPixels;
    feed(e);
}

void Input::mouseButton(int button, bool down) {
    InputEvent e = makeEvent(down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp);
    e.button = button;
    feed(e);
}

void Input::pointer(PointerEvent p) {
    InputEvent e = makeEvent(InputEvent::Type::Pointer);
    e.pointer = p;
    feed(e);
}

std::string Input::keyLabel(Key k) const {
    if (labeler_) {
        std::string s = labeler_(k);
        if (!s.empty()) return s;
    }
    return std::string(keyName(k));
}

void Input::setToggledKeys(std::set<Key> keys) {
    // A key that stops toggling while latched is let go.
    for (Key k : toggled_)
        if (!keys.count(k) && held_[std::size_t(k)] && !physical_[std::size_t(k)]) keyEvent(k, false);
    toggled_ = std::move(keys);
}

void Input::loseFocus() {
    releaseAll();
    feed(makeEvent(InputEvent::Type::FocusLost));
}

void Input::clearEdges() {
    focusLost_ = false;
    down_.fill(false);
    up_.fill(false);
    mDown_.fill(false);
    mUp_.fill(false);
    mouseDelta_ = glm::vec2(0);
    pointers_.clear();
}

void Input::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown: {
            auto i = std::size_t(e.key);
            if (toggled_.count(e.key)) {
                if (physical_[i]) break;  // auto-repeat
                physical_[i] = true;
                down_[i] = true;
                if (held_[i]) {
                    held_[i] = false;
                    up_[i] = true;
                } else {
                    held_[i] = true;
                }
                break;
            }
            physical_[i] = true;
            if (!held_[i]) down_[i] = held_[i] = true;  // auto-repeat is not a new press
            break;
        }
        case T::KeyUp: {
            auto i = std::size_t(e.key);
            if (toggled_.count(e.key)) {
                physical_[i] = false;  // the key stays held until the next press
                break;
            }
            physical_[i] = false;
            if (held_[i]) {
                held_[i] = false;
                up_[i] = true;
            }
            break;
        }
        case T::Axis:
            if (e.value == 0)
                axes_.erase(e.axis);
            else
                axes_[e.axis] = isMoveAxis(e.axis) ? std::clamp(e.value, -1.0f, 1.0f) : e.value;
            break;
        case T::MouseMove: mousePos_ = e.vec; break;
        case T::MouseDelta: mouseDelta_ += e.vec; break;
        case T::MouseDown: {
            auto i = std::size_t(e.button);
            if (!mHeld_[i]) mDown_[i] = mHeld_[i] = true;
            break;
        }
        case T::MouseUp: {
            auto i = std::size_t(e.button);
            if (mHeld_[i]) {
                mHeld_[i] = false;
                mUp_[i] = true;
            }
            break;
        }
        case T::Pointer:
            pointers_.push_back(e.pointer);
            if (e.pointer.type == PointerEvent::Type::Release)
                activePointers_.erase(e.pointer.pointerId);
            else
                activePointers_[e.pointer.pointerId] = e.pointer.position;
            break;
        case T::FocusLost:
            focusLost_ = true;
            // Toggled keys stay down over their key's release; a focus loss lets go of them too.
            for (Key k : toggled_) {
                const auto i = std::size_t(k);
                physical_[i] = false;
                if (held_[i]) {
                    held_[i] = false;
                    up_[i] = true;
                }
            }
            break;
    }
}

void Input::beginFrame() {
    clearEdges();
    // Swap out first: an observer or a later feed() must not touch the vector being walked.
    std::vector<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) apply(e);
}

void Input::endFrame() { clearEdges(); }

void Input::releaseAll() {
    // What will be down once the queue is applied: release exactly that, through feed() so a
    // recording of the run sees the releases too.
    auto held = held_;
    auto mHeld = mHeld_;
    auto axes = axes_;
    auto pointers = activePointers_;
    for (const InputEvent& e : queue_) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::KeyDown: held[std::size_t(e.key)] = true; break;
            case T::KeyUp: held[std::size_t(e.key)] = false; break;
            case T::MouseDown: mHeld[std::size_t(e.button)] = true; break;
            case T::MouseUp: mHeld[std::size_t(e.button)] = false; break;
            case T::Axis:
                if (e.value == 0)
                    axes.erase(e.axis);
                else
                    axes[e.axis] = e.value;
                break;
            case T::Pointer:
                if (e.pointer.type == PointerEvent::Type::Release)
                    pointers.erase(e.pointer.pointerId);
                else
                    pointers[e.pointer.pointerId] = e.pointer.position;
                break;
            default: break;
        }
    }
    for (std::size_t i = 0; i < kKeys; ++i)
        if (held[i]) keyEvent(Key(i), false);
    for (int b = 0; b < 3; ++b)
        if (mHeld[std::size_t(b)]) mouseButton(b, false);
    for (const auto& [name, value] : axes) setAxis(name, 0);
    for (const auto& [id, pos] : pointers) pointer(PointerEvent{PointerEvent::Type::Release, id, pos});
}

}  // namespace ash
