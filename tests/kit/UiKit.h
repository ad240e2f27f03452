#pragma once
// A runtime with an empty scene and helpers to build widget trees in code. The screen canvas
// does not scale (one canvas unit is one pixel) unless a test asks for it, so screen points
// can be read off the layout.
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Screen.h>
#include <ash/ui/Ui.h>

#include <string>
#include <vector>

#include "Journal.h"
#include "RectKit.h"

namespace uitest {

using Journal = testkit::Journal;

inline Journal* journal = nullptr;

// Writes every pointer event it gets ("press 0", "drag 0", "release 0 over") and offers
// a method for bindings.
class Recorder : public ash::Behaviour, public ash::PointerHandler {
    ASH_COMPONENT(Recorder, ash::Behaviour)
public:
    std::string label = "rec";
    std::vector<ash::PointerInfo> events;
    int calls = 0;
    void Hit() {
        ++calls;
        note("Hit");
    }
    void onPointerPress(const ash::PointerInfo& e) override { record("press", e); }
    void onPointerDrag(const ash::PointerInfo& e) override { record("drag", e); }
    void onPointerRelease(const ash::PointerInfo& e) override { record("release", e); }

private:
    void note(const std::string& s) {
        if (journal) journal->add(label + ":" + s);
    }
    void record(const char* what, const ash::PointerInfo& e) {
        events.push_back(e);
        note(std::string(what) + " " + std::to_string(e.pointerId) + (e.overTarget ? " over" : ""));
    }
};

inline void Recorder::describe(ash::TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label).state("calls", &Recorder::calls).method("Hit", &Recorder::Hit);
}

struct Ui {
    using Vec2 = ash::Vec2;
    ash::Runtime rt;
    Journal j;
    ash::Canvas* canvas = nullptr;

    Ui() {
        ash::log::setEcho(false);
        ash::ui::install(rt);
        ash::Registry::global().add<Recorder>("UiRecorder");
        journal = &j;
        rt.setScene(std::make_unique<ash::Scene>(rt, "t"));
        auto& c = scene().create("Canvas");
        canvas = &c.addComponent<ash::Canvas>();
        canvas->scaleWithScreen = false;
    }
    ~Ui() { journal = nullptr; }
    ash::Scene& scene() { return rt.scene(); }
    ash::UiSystem& ui() { return scene().service<ash::UiSystem>(); }
    ash::SceneObject& root() { return canvas->object(); }

    // A rectangle pinned by its bottom-left corner at `pos` from its parent's bottom-left
    // (parent: the canvas, whose bottom-left is the screen's), `size` big, with an Image unless
    // told otherwise.
    ash::SceneObject& box(const std::string& name, Vec2 pos, Vec2 size, ash::SceneObject* parent = nullptr, bool image = true) {
        return testkit::pinnedRect(scene(), parent ? *parent : root(), name, pos, size, image);
    }

    void press(int id, Vec2 p) { rt.input().pointer({ash::PointerEvent::Type::Press, id, p}); }
    void drag(int id, Vec2 p) { rt.input().pointer({ash::PointerEvent::Type::Drag, id, p}); }
    void release(int id, Vec2 p) { rt.input().pointer({ash::PointerEvent::Type::Release, id, p}); }
    void tap(int id, Vec2 p) {
        press(id, p);
        release(id, p);
    }
    void key(ash::Key k) {
        rt.input().keyEvent(k, true);
        rt.input().keyEvent(k, false);
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60.0f);
    }
};

}  // namespace uitest
