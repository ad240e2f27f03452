#pragma once
// A small house corner built in code: a floor, the player with a real character controller, a
// camera below it, a camera pivot with the head clips, and helpers for scripted input.
#include "EngineKit.h"
#include "RectKit.h"
#include "Scripts/AdvancedJoystick.h"
#include "Scripts/FirstPersonController.h"

#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/physics/Physics.h>
#include <ash/render/Camera.h>
#include <ash/render/Render.h>
#include <ash/render/Screen.h>
#include <ash/ui/Ui.h>

#include <memory>
#include <string>

namespace ashgrove {
void installPlayer(ash::Runtime& rt);
}

namespace playertest {

using ash::Vec2;
using ash::Vec3;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPlayerLayer = 8;
constexpr float kEye = 0.9f;  // the player's origin sits at the middle of its 1.8 m capsule

struct Kit {
    ash::Runtime rt{std::make_unique<ash::Prefs>()};
    ash::SceneObject* player = nullptr;
    ashgrove::FirstPersonController* fps = nullptr;
    ash::CharacterMover* cc = nullptr;
    ash::SceneObject* camera = nullptr;
    ash::anim::AnimationPlayer* pivot = nullptr;
    ash::anim::AnimationPlayer* body = nullptr;
    ash::Canvas* canvas = nullptr;

    Kit() {
        testkit::installEngine(rt);
        ashgrove::installPlayer(rt);
        rt.setScene(std::make_unique<ash::Scene>(rt, "Scene"));
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    }

    ash::Scene& scene() { return rt.scene(); }

    ash::SceneObject& box(const std::string& name, Vec3 pos, Vec3 size, const std::string& tag = "Untagged") {
        auto& o = scene().create(name);
        o.transform().setPosition(pos);
        o.setStatic(true);
        o.setTag(tag);
        o.addComponent<ash::BoxShape>().size = size;
        return o;
    }

    static std::shared_ptr<ash::anim::AnimationClip> clip(const std::string& name, float length, ash::anim::WrapMode wrap) {
        auto c = std::make_shared<ash::anim::AnimationClip>(name, length, wrap);
        c->position().addKey(0, Vec3(0));  // a curve so that the clip has something to play
        return c;
    }

    // The capsule shrinks (or grows) from its top: the feet stay on the floor, the origin stays.
    static std::shared_ptr<ash::anim::AnimationClip> postureClip(const std::string& name, float from, float to) {
        auto c = std::make_shared<ash::anim::AnimationClip>(name, 0.2f, ash::anim::WrapMode::Once);
        auto& h = c->field("", "CharacterMover", "height");
        h.addKey(0, from);
        h.addKey(0.2f, to);
        auto& ctr = c->field("", "CharacterMover", "center", 3);
        ctr.addKey(0, Vec3(0, (from - 1.8f) / 2, 0));
        ctr.addKey(0.2f, Vec3(0, (to - 1.8f) / 2, 0));
        return c;
    }

    // The player standing at `feet` (a point on the floor), with everything the scene gives it.
    ashgrove::FirstPersonController& makePlayer(Vec3 feet = {0, 0, 0}, bool withPivot = true) {
        ash::Scene::Batch batch(scene());
        auto& p = scene().create("Player");
        p.setTag("Player");
        p.setLayer(kPlayerLayer);
        p.transform().setPosition(feet + Vec3(0, kEye + 0.02f, 0));
        cc = &p.addComponent<ash::CharacterMover>();
        cc->height = 1.8f;
        cc->radius = 0.3f;
        body = &p.addComponent<ash::anim::AnimationPlayer>();
        body->playAutomatically = false;
        body->addClip(postureClip("Crouch", 1.8f, 1.2f));
        body->addClip(postureClip("Stand", 1.2f, 1.8f));

        auto* camParent = &p;
        if (withPivot) {
            auto& pv = scene().create("CameraPivot", &p);
            pv.transform().setLocalPosition({0, 0.7f, 0});
            pivot = &pv.addComponent<ash::anim::AnimationPlayer>();
            pivot->playAutomatically = false;
            pivot->addClip(clip("HeadBobAnim2", 1, ash::anim::WrapMode::Loop));
            pivot->addClip(clip("HeadIdleAnimation", 2, ash::anim::WrapMode::Loop));
            camParent = &pv;
        }
        camera = &scene().create("Main Camera", camParent);
        camera->addComponent<ash::render::Camera>().isMain = true;

        fps = &p.addComponent<ashgrove::FirstPersonController>();
        fps->Layer = ash::LayerMask::all().without(kPlayerLayer);
        fps->CameraPivot = pivot;
        player = &p;
        return *fps;
    }

    // A screen canvas of 1280 x 720 canvas units, one unit a pixel.
    ash::Canvas& ui() {
        if (!canvas) {
            auto& c = scene().create("Canvas");
            canvas = &c.addComponent<ash::Canvas>();
            canvas->scaleWithScreen = false;
        }
        return *canvas;
    }

    // A rectangle pinned by its bottom-left corner at `pos` from its parent's bottom-left.
    ash::SceneObject& rect(const std::string& name, Vec2 pos, Vec2 size, ash::SceneObject* parent = nullptr, bool image = true) {
        return testkit::pinnedRect(scene(), parent ? *parent : ui().object(), name, pos, size, image);
    }

    // The stick: a touch area at the bottom-left, its base centred in it (centre at screen
    // 200, 200) and the knob centred on the base.
    ashgrove::SimpleJoystick& joystick() {
        ash::Scene::Batch batch(scene());
        auto& area = rect("JoystickArea", {0, 0}, {400, 400});
        auto& base = scene().create("Background", &area);
        auto& br = base.addComponent<ash::RectLayout>();
        br.sizeDelta = {200, 200};  // anchors and pivot at the centres
        base.addComponent<ash::Image>();
        auto& knob = scene().create("Handle", &base);
        auto& kr = knob.addComponent<ash::RectLayout>();
        kr.sizeDelta = {60, 60};
        kr.anchoredPosition = {30, -20};  // start moves it home
        knob.addComponent<ash::Image>().raycastTarget = false;
        auto& js = area.addComponent<ashgrove::SimpleJoystick>();
        js.background = &br;
        js.handle = &kr;
        return js;
    }

    void press(int id, Vec2 p) { rt.input().pointer({ash::PointerEvent::Type::Press, id, p}); }
    void drag(int id, Vec2 p) { rt.input().pointer({ash::PointerEvent::Type::Drag, id, p}); }
    void release(int id, Vec2 p) { rt.input().pointer({ash::PointerEvent::Type::Release, id, p}); }
    void tapKey(ash::Key k) {
        rt.input().keyEvent(k, true);
        rt.input().keyEvent(k, false);
    }

    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    // Seconds of frames of kDt.
    void seconds(float s) { frames(int(s / kDt + 0.5f)); }

    Vec3 flat(Vec3 v) const { return {v.x, 0, v.z}; }
    Vec3 feet() const { return player->transform().position(); }
    // Horizontal speed over n frames.
    float measureSpeed(int n = 60) {
        const Vec3 a = flat(feet());
        frames(n);
        return glm::length(flat(feet()) - a) / (float(n) * kDt);
    }
    float pitch() const {
        const Vec3 f = camera->transform().localRotation() * ash::vec::forward;
        return glm::degrees(std::asin(glm::clamp(-f.y, -1.0f, 1.0f)));  // positive looking down
    }
    float yaw() const {
        const Vec3 f = player->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

}  // namespace playertest
