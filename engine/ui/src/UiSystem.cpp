#include <ash/core/Runtime.h>
#include <ash/core/SceneObject.h>
#include <ash/render/Overlay.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Font.h>
#include <ash/ui/Image.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <ash/ui/UiSystem.h>
#include <ash/i18n/Translation.h>
#include <ash/ui/Visual.h>
#include <ash/ui/Widget.h>

#include <algorithm>
#include <unordered_map>

namespace ash {

UiSystem::UiSystem(Scene& scene) : SceneService(scene) {}
UiSystem::~UiSystem() = default;

void UiSystem::run(Phase phase, float) {
    if (phase == Phase::Input) {
        updateLayout();
        routeInput();
    } else if (phase == Phase::AfterLate) {
        updateLayout();
        fillOverlay(scene().service<render::Overlay>());
    }
}

void UiSystem::addCanvas(Canvas& c) {
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.push_back(Ref<Canvas>(c));
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &c; });
}

void UiSystem::dropdownOpened(Dropdown& d) {
    if (auto* old = open_.get(); old && old != &d) old->close();
    open_ = Ref<Dropdown>(d);
}

Dropdown* UiSystem::openDropdown() const {
    Dropdown* d = open_.get();
    return d && d->isOpen() && d->isLive() ? d : nullptr;
}

// ---- order and layout ----

std::vector<Canvas*> UiSystem::sortedRoots() const {
    std::vector<Canvas*> roots;
    for (auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isLive() && c->isRoot()) roots.push_back(c);
    if (roots.size() < 2) return roots;
    // Hierarchy position: the sibling index of each ancestor, from the root down. Roots stand
    // in the order they were made, which their ids follow.
    auto key = [&](const Canvas* c) {
        std::vector<std::uint64_t> k;
        for (const SceneObject* o = &c->object(); o; o = o->parent()) {
            const SceneObject* p = o->parent();
            if (!p) {
                k.push_back(o->id());
                break;
            }
            const auto& sib = p->transform().children();
            k.push_back(std::uint64_t(std::find(sib.begin(), sib.end(), &o->transform()) - sib.begin()));
        }
        std::reverse(k.begin(), k.end());
        return k;
    };
    std::vector<std::pair<std::vector<std::uint64_t>, Canvas*>> keyed;
    for (Canvas* c : roots) keyed.emplace_back(key(c), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        // Screen canvases are drawn over the 3D view, so they come after every world canvas.
        const bool sa = a.second->mode == CanvasMode::Screen, sb = b.second->mode == CanvasMode::Screen;
        if (sa != sb) return sb;
        if (a.second->sortOrder != b.second->sortOrder) return a.second->sortOrder < b.second->sortOrder;
        return a.first < b.first;
    });
    for (std::size_t j = 0; j < keyed.size(); ++j) roots[j] = keyed[j].second;
    return roots;
}

std::vector<Canvas*> UiSystem::canvases() const { return sortedRoots(); }

namespace {
void syncTree(SceneObject& obj) {
    if (!obj.activeInHierarchy()) return;
    for (auto& c : obj.components())
        if (c->isLive())
            if (auto* w = componentCast<Widget>(c.get())) w->sync();
    // A sync may move objects about: walk a copy (none is made for the many leaves).
    if (obj.transform().childCount() == 0) return;
    for (Transform* t : std::vector<Transform*>(obj.transform().children())) syncTree(t->object());
}
}  // namespace

void UiSystem::collect(CanvasFrame& frame, SceneObject& obj, const UiPlacement& here) {
    if (!obj.activeInHierarchy()) return;
    for (auto& c : obj.components()) {
        if (!c->isLive()) continue;
        if (auto* v = componentCast<Visual>(c.get())) frame.items.push_back({Ref<Visual>(v), Ref<SceneObject>(obj), here.rect, here.toCanvas});
        if (auto* w = componentCast<Widget>(c.get())) frame.widgets.push_back(Ref<Widget>(w));
    }
    for (Transform* t : obj.transform().children()) {
        SceneObject& child = t->object();
        if (!child.activeInHierarchy()) continue;  // its placement is never used
        UiAffine toParent;
        UiPlacement p = RectLayout::place(RectLayout::anchorRect(here.rect, here.toCanvas, child),
                                          child.getComponent<RectLayout>(), toParent);
        p.toCanvas = here.toCanvas * toParent;
        collect(frame, child, p);
    }
}

void UiSystem::updateLayout() {
    const std::vector<Canvas*> roots = sortedRoots();
    for (Canvas* c : roots) syncTree(c->object());
    frames_.clear();
    for (Canvas* c : roots) {
        if (!c->isLive()) continue;  // a widget's sync may have switched it off
        CanvasFrame f;
        f.canvas = Ref<Canvas>(c);
        collect(f, c->object(), {c->rootRect(), UiAffine{}});
        frames_.push_back(std::move(f));
    }
}

// ---- hit testing ----

UiSystem::Hit UiSystem::raycast(Vec2 screen) const {
    for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
        Canvas* cv = f->canvas.get();
        if (!cv || !cv->isLive()) continue;
        const auto p = cv->screenToCanvas(screen);
        if (!p) continue;
        for (auto it = f->items.rbegin(); it != f->items.rend(); ++it) {
            Visual* v = it->visual.get();
            if (!v || !v->raycastTarget || !v->isLive()) continue;
            if (it->toCanvas.apply(it->rect).contains(*p)) return {it->object.get(), v, cv};
        }
    }
    return {};
}

SceneObject* UiSystem::capturedBy(int pointerId) const {
    auto it = captures_.find(pointerId);
    return it == captures_.end() ? nullptr : it->second.target.get();
}

namespace {
// The hit object or its nearest parent (up to the canvas) with a live pointer handler.
SceneObject* handlerObject(SceneObject* o, const SceneObject* stop) {
    for (; o; o = o->parent()) {
        for (auto& c : o->components())
            if (c->isLive() && dynamic_cast<PointerHandler*>(c.get())) return o;
        if (o == stop) break;
    }
    return nullptr;
}
}  // namespace

// ---- routing ----

void UiSystem::routeInput() {
    Input& in = scene().runtime().input();
    for (const PointerEvent& e : in.pointerEvents()) {
        switch (e.type) {
        case PointerEvent::Type::Press: press(e.pointerId, e.position); break;
        case PointerEvent::Type::Drag: drag(e.pointerId, e.position); break;
        case PointerEvent::Type::Release: release(e.pointerId, e.position); break;
        }
    }
    // The mouse is pointer -1 while the cursor is free (a locked cursor belongs to the game).
    const Vec2 mp = in.mousePosition();
    const bool free = !in.cursorLocked();
    if (mouseHeld_ && !free) {
        release(-1, mouseLast_);
        mouseHeld_ = false;
    }
    if (free) {
        if (in.mouseDown(MouseButton::Left)) {
            press(-1, mp);
            mouseHeld_ = true;
            mouseLast_ = mp;
        } else if (mouseHeld_ && mp != mouseLast_) {
            drag(-1, mp);
            mouseLast_ = mp;
        }
        if (mouseHeld_ && (in.mouseUp(MouseButton::Left) || !in.mouseHeld(MouseButton::Left))) {
            release(-1, mp);
            mouseHeld_ = false;
        }
        // Hovering an open list moves its highlight.
        if (Dropdown* d = openDropdown(); d && !mouseHeld_ && mp != mouseSeen_) {
            if (Canvas* cv = rootCanvasOf(d->object()))
                if (auto p = cv->screenToCanvas(mp))
                    if (auto row = d->rowAt(*p)) d->highlight_ = *row;
        }
    }
    mouseSeen_ = mp;
    keys();
}

void UiSystem::press(int id, Vec2 pos) {
    if (captures_.count(id)) release(id, pos);  // its release was lost
    Capture c;
    c.press = c.last = pos;
    // An open list takes the press first; a press anywhere else only closes it.
    if (Dropdown* d = openDropdown()) {
        Canvas* cv = rootCanvasOf(d->object());
        auto p = cv ? cv->screenToCanvas(pos) : std::nullopt;
        if (auto row = p ? d->rowAt(*p) : std::nullopt) {
            c.list = Ref<Dropdown>(d);
            c.row = *row;
            d->highlight_ = *row;
        } else {
            d->close();
            open_.reset();
        }
        captures_[id] = c;
        return;
    }
    const Hit h = raycast(pos);
    if (h) {
        if (SceneObject* target = handlerObject(h.object, &h.canvas->object())) {
            c.target = Ref<SceneObject>(target);
            c.canvas = Ref<Canvas>(h.canvas);
        }
    }
    captures_[id] = c;
    SceneObject* target = c.target.get();
    Widget* w = target ? target->getComponent<Widget>() : nullptr;
    setFocus(w && w->canFocus() ? w : nullptr);
    if (target) deliver(captures_[id], id, pos, Kind::Press);
}

void UiSystem::drag(int id, Vec2 pos) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    Capture& c = it->second;
    if (Dropdown* d = c.list.get()) {
        if (Canvas* cv = rootCanvasOf(d->object()))
            if (auto p = cv->screenToCanvas(pos))
                if (auto row = d->rowAt(*p)) d->highlight_ = *row;
        c.last = pos;
        return;
    }
    if (c.target) deliver(c, id, pos, Kind::Drag);
    c.last = pos;
}

void UiSystem::release(int id, Vec2 pos) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    Capture c = it->second;
    captures_.erase(it);
    if (Dropdown* d = c.list.get()) {
        if (!d->isOpen() || !d->isLive()) return;
        Canvas* cv = rootCanvasOf(d->object());
        auto p = cv ? cv->screenToCanvas(pos) : std::nullopt;
        auto row = p ? d->rowAt(*p) : std::nullopt;
        if (row && *row == c.row) {
            d->close();
            d->setValue(*row);
        }
        return;
    }
    if (c.target) deliver(c, id, pos, Kind::Release);
}

void UiSystem::deliver(Capture& c, int id, Vec2 pos, Kind kind) {
    SceneObject* target = c.target.get();
    if (!target || !target->activeInHierarchy()) {
        // Hidden or gone while held: the rest of this pointer goes nowhere.
        c.target.reset();
        return;
    }
    PointerInfo e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = c.press;
    e.delta = kind == Kind::Press ? Vec2(0) : pos - c.last;
    e.canvas = c.canvas.get();
    e.camera = e.canvas ? e.canvas->camera() : nullptr;
    e.target = target;
    const Hit h = raycast(pos);
    e.hit = h.object;
    e.overTarget = h.object && h.object->transform().isChildOf(target->transform());
    // A handler may add or remove components: call the ones present now, while they live.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (auto& comp : target->components())
        if (auto* ph = dynamic_cast<PointerHandler*>(comp.get())) handlers.emplace_back(Ref<Component>(comp.get()), ph);
    for (auto& [ref, ph] : handlers) {
        if (!ref || !ref->isLive()) continue;
        switch (kind) {
        case Kind::Press: ph->onPointerPress(e); break;
        case Kind::Drag: ph->onPointerDrag(e); break;
        case Kind::Release: ph->onPointerRelease(e); break;
        }
    }
}

// ---- keyboard ----

Widget* UiSystem::focused() const {
    Widget* w = focus_.get();
    return w && w->isLive() ? w : nullptr;
}

void UiSystem::setFocus(Widget* w) {
    if (Widget* old = focus_.get(); old && old != w) old->focused_ = false;
    focus_ = w ? Ref<Widget>(w) : Ref<Widget>();
    if (w) w->focused_ = true;
}

std::vector<Widget*> UiSystem::focusable() const {
    std::vector<Widget*> out;
    for (auto& f : frames_)
        for (auto& r : f.widgets)
            if (Widget* w = r.get(); w && w->canFocus()) out.push_back(w);
    return out;
}

void UiSystem::moveFocus(int direction) {
    const auto list = focusable();
    if (list.empty()) return;
    const auto it = std::find(list.begin(), list.end(), focused());
    const int n = int(list.size());
    int next;
    if (it == list.end())
        next = direction > 0 ? 0 : n - 1;
    else
        next = ((int(it - list.begin()) + direction) % n + n) % n;
    setFocus(list[std::size_t(next)]);
}

void UiSystem::keys() {
    Input& in = scene().runtime().input();
    if (in.cursorLocked() || frames_.empty()) return;
    const bool shift = in.keyHeld(Key::LeftShift) || in.keyHeld(Key::RightShift);
    Dropdown* list = openDropdown();
    if (in.keyDown(Key::Tab)) moveFocus(shift ? -1 : 1);
    for (auto [key, dir] : {std::pair{Key::Up, -1}, std::pair{Key::Down, 1}}) {
        if (!in.keyDown(key)) continue;
        if (list)
            list->moveHighlight(dir);
        else
            moveFocus(dir);
    }
    for (auto [key, dir] : {std::pair{Key::Left, -1}, std::pair{Key::Right, 1}}) {
        if (!in.keyDown(key) || list) continue;
        Widget* f = focused();
        if (!f || !f->step(dir)) moveFocus(dir);
    }
    if (in.keyDown(Key::Return)) {
        if (list)
            list->activate();
        else if (Widget* f = focused())
            f->activate();
    }
    if (in.keyDown(Key::Escape) && list) list->close();
}

// ---- drawing ----

namespace {
void mapQuad(render::OverlayQuad& q, const UiAffine& a) {
    const UiRect r = a.apply(UiRect{q.min, q.max});
    if (a.scale.x < 0) std::swap(q.uvMin.x, q.uvMax.x);
    if (a.scale.y < 0) std::swap(q.uvMin.y, q.uvMax.y);
    q.min = r.min;
    q.max = r.max;
}

void plainQuad(std::vector<render::OverlayQuad>& out, const UiRect& r, Color c) {
    render::OverlayQuad q;
    q.min = r.min;
    q.max = r.max;
    q.color = c;
    out.push_back(q);
}
}  // namespace

void UiSystem::buildCanvas(const CanvasFrame& frame, std::vector<render::OverlayQuad>& quads) const {
    Canvas* cv = frame.canvas.get();
    // Widgets tint their images by state.
    std::unordered_map<const Image*, Color> tints;
    for (auto& r : frame.widgets)
        if (Widget* w = r.get(); w && w->isLive())
            if (Image* img = w->tintedImage()) tints[img] = w->currentTint();
    for (const Item& item : frame.items) {
        Visual* v = item.visual.get();
        if (!v || !v->isLive()) continue;
        Color tint{1, 1, 1, 1};
        if (auto* img = dynamic_cast<Image*>(v))
            if (auto t = tints.find(img); t != tints.end()) tint = t->second;
        const std::size_t first = quads.size();
        v->buildQuads(item.rect, tint, quads);
        for (std::size_t k = first; k < quads.size(); ++k) mapQuad(quads[k], item.toCanvas);
    }
    // The open list of a dropdown lies over everything else of its canvas.
    Dropdown* d = openDropdown();
    if (!d || rootCanvasOf(d->object()) != cv) return;
    plainQuad(quads, d->listRect(), d->listColor);
    Text* caption = d->captionText.get();
    Font* font = caption ? caption->usedFont() : nullptr;
    std::shared_ptr<Font> fallback;
    if (!font) {
        fallback = Font::defaultFont(scene().runtime().assets());
        font = fallback.get();
    }
    for (int i = 0; i < int(d->options.size()); ++i) {
        const UiRect row = d->rowRect(i);
        if (i == d->highlighted()) plainQuad(quads, row, d->highlightColor);
        if (!font) continue;
        const float pad = row.height() * 0.25f;
        const TextStyle style{caption ? caption->fontSize : row.height() * 0.5f, TextAlign::Left, false, 1};
        const UiRect box{{row.min.x + pad, row.min.y}, {row.max.x - pad, row.max.y}};
        const TextLayout l = layoutText(*font, i18n::catalogue().text(d->options[std::size_t(i)]), style, box);
        for (const PlacedGlyph& g : l.glyphs) {
            if (g.box.width() <= 0) continue;
            render::OverlayQuad q;
            q.min = g.box.min;
            q.max = g.box.max;
            q.uvMin = g.uvMin;
            q.uvMax = g.uvMax;
            q.color = d->optionTextColor;
            q.texture = font->atlas().get();
            quads.push_back(q);
        }
    }
}

void UiSystem::fillOverlay(render::Overlay& overlay) {
    // Twice at most: a label that grew a font atlas moved the uv of the labels built before it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const unsigned repacks = Font::repackCount();
        overlay.clear();
        for (const CanvasFrame& f : frames_) {
            Canvas* cv = f.canvas.get();
            if (!cv || !cv->isLive()) continue;
            std::vector<render::OverlayQuad> quads;
            buildCanvas(f, quads);
            if (cv->mode == CanvasMode::Screen) {
                const UiAffine toScreen = cv->canvasToScreen();
                for (auto& q : quads) {
                    mapQuad(q, toScreen);
                    overlay.screen.push_back(q);
                }
            } else {
                overlay.world.push_back({cv->planeToWorld(), std::move(quads)});
            }
        }
        if (Font::repackCount() == repacks) break;
    }
}

}  // namespace ash
