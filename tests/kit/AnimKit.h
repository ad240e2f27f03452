#pragma once
// Shared pieces of the animation tests: a runtime with an empty scene, a behaviour that
// receives clip events, a component with number fields for property curves, and clip makers.
#include <ash/anim/Anim.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>

#include <memory>
#include <string>

namespace animtest {

using ash::Vec3;
using ash::anim::AnimationClip;
using ash::anim::AnimationPlayer;
using ash::anim::WrapMode;

// Counts the clip events it receives; can react by playing a clip or switching off its object.
class Receiver : public ash::Behaviour {
    ASH_COMPONENT(Receiver, ash::Behaviour)
public:
    int beats = 0;
    int shakes = 0;
    std::string playOnBeat;      // clip to play on this object's player when Beat arrives
    bool deactivateOnBeat = false;
    int restartsOnBeat = 0;      // beats left that switch the object off and on again
    void Beat() {
        ++beats;
        if (!playOnBeat.empty()) getComponent<AnimationPlayer>()->play(playOnBeat);
        if (deactivateOnBeat) object().setActive(false);
        if (restartsOnBeat > 0) {
            --restartsOnBeat;
            object().setActive(false);
            object().setActive(true);
        }
    }
    void Shake() { ++shakes; }
};
inline void Receiver::describe(ash::TypeBuilder<Receiver>& t) {
    t.state("beats", &Receiver::beats).method("Beat", &Receiver::Beat).method("Shake", &Receiver::Shake);
}

// Number fields for property curves, like a character controller's height and centre.
class Body : public ash::Component {
    ASH_COMPONENT(Body, ash::Component)
public:
    float height = 1.8f;
    Vec3 center{0, 0.9f, 0};
    std::string label = "body";
};
inline void Body::describe(ash::TypeBuilder<Body>& t) {
    t.field("height", &Body::height).field("center", &Body::center).field("label", &Body::label);
}

inline constexpr float kDt = 1.0f / 16;  // exact in binary, so times add up without drift

struct World {
    ash::Runtime rt;
    ash::SceneObject* obj = nullptr;
    AnimationPlayer* player = nullptr;

    World() {
        ash::log::setEcho(false);
        ash::anim::install(rt);
        ash::Registry::global().add<Receiver>("AnimTestReceiver");
        ash::Registry::global().add<Body>("AnimTestBody");
        rt.setScene(std::make_unique<ash::Scene>(rt, "t"));
        obj = &rt.scene().create("Rig");
        player = &obj->addComponent<AnimationPlayer>();
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    Vec3 pos() const { return obj->transform().localPosition(); }
};

// Holds the object at one position.
inline std::shared_ptr<AnimationClip> still(const std::string& name, Vec3 p, WrapMode wrap = WrapMode::Loop, float len = 1) {
    auto c = std::make_shared<AnimationClip>(name, len, wrap);
    auto& cv = c->position();
    cv.addKey(0, p);
    cv.addKey(len, p);
    return c;
}

// Moves x from 0 to len over the clip, so x reads the clip's time.
inline std::shared_ptr<AnimationClip> ramp(const std::string& name, float len, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>(name, len, wrap);
    auto& cv = c->position();
    cv.addKey(0, Vec3(0));
    cv.addKey(len, Vec3(len, 0, 0));
    return c;
}

}  // namespace animtest
