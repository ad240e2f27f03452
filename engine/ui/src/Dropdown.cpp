#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/ui/Button.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <ash/ui/UiSystem.h>

#include <algorithm>
#include <cmath>

namespace ash {

void Dropdown::describe(TypeBuilder<Dropdown>& t) {
    t.field("options", &Dropdown::options)
        .field("value", &Dropdown::value_)
        .field("captionText", &Dropdown::captionText)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("listColor", &Dropdown::listColor)
        .field("highlightColor", &Dropdown::highlightColor)
        .field("optionTextColor", &Dropdown::optionTextColor);
}

int Dropdown::clampIndex(int i) const { return options.empty() ? 0 : std::clamp(i, 0, int(options.size()) - 1); }

void Dropdown::set(int index, bool notify) {
    index = clampIndex(index);
    if (index == value_) {
        sync();
        return;
    }
    value_ = index;
    sync();
    if (!notify) return;
    invokeAll(onValueChanged);
    changed.call(index);
}

void Dropdown::setValue(int index) { set(index, true); }
void Dropdown::setValueWithoutNotify(int index) { set(index, false); }

void Dropdown::open() {
    if (!isLive() || !interactable || options.empty()) return;
    open_ = true;
    highlight_ = clampIndex(value_);
    scene().service<UiSystem>().dropdownOpened(*this);
}

void Dropdown::close() { open_ = false; }

void Dropdown::activate() {
    if (!interactable) return;
    if (!open_) {
        open();
        return;
    }
    const int pick = highlight_;
    close();
    setValue(pick);
}

bool Dropdown::step(int dir) {
    if (!interactable) return true;
    if (open_)
        moveHighlight(dir);
    else
        setValue(value_ + dir);
    return true;
}

void Dropdown::moveHighlight(int dir) { highlight_ = clampIndex(highlight_ + dir); }

void Dropdown::sync() {
    value_ = clampIndex(value_);
    if (!interactable) open_ = false;
    if (auto* c = captionText.get()) {
        const std::string& shown = options.empty() ? std::string() : options[std::size_t(value_)];
        if (c->text != shown) c->text = shown;
    }
}

void Dropdown::onDisabled() {
    Widget::onDisabled();
    open_ = false;
}

void Dropdown::pointerReleased(const PointerInfo& e, bool last) {
    if (last && e.overTarget && interactable) open_ ? close() : open();
}

UiRect Dropdown::listRect() const {
    const UiPlacement p = placementOf(object());
    const UiRect own = p.toCanvas.apply(p.rect);
    const float row = itemHeight > 0 ? itemHeight * std::abs(p.toCanvas.scale.y) : own.height();
    const float h = row * float(options.size());
    UiRect below{{own.min.x, own.min.y - h}, {own.max.x, own.min.y}};
    Canvas* c = rootCanvasOf(object());
    if (!c) return below;
    const UiRect root = c->rootRect();
    if (below.min.y >= root.min.y) return below;
    // Above when it does not fit below but does fit above.
    if (own.max.y + h <= root.max.y) return {{own.min.x, own.max.y}, {own.max.x, own.max.y + h}};
    // Room on neither side (a long list on a phone, its rows a finger's size): moved up from below
    // until it is on the canvas, over the drop-down itself; its rows are squeezed only when the
    // whole canvas is shorter than the list. An option off the screen could not be chosen.
    const float fit = std::min(h, root.height());
    return {{own.min.x, root.min.y}, {own.max.x, root.min.y + fit}};
}

UiRect Dropdown::rowRect(int index) const {
    const UiRect l = listRect();
    const float row = options.empty() ? 0 : l.height() / float(options.size());
    const float top = l.max.y - row * float(index);
    return {{l.min.x, top - row}, {l.max.x, top}};
}

std::optional<int> Dropdown::rowAt(Vec2 p) const {
    const UiRect l = listRect();
    if (options.empty() || !l.contains(p) || l.height() <= 0) return std::nullopt;
    const float row = l.height() / float(options.size());
    return std::clamp(int(std::floor((l.max.y - p.y) / row)), 0, int(options.size()) - 1);
}

}  // namespace ash
