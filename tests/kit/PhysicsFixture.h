/*
 * Lets a physics test build a scene in code, step it and read back what the engine reported.
 * PhysicsTest owns the runtime and returns references to the shapes it adds; a test attaches a
 * Recorder to an object, runs frames and then checks its log. The callbacks all append through one
 * private helper, so entries stand in arrival order.
 */
#pragma once
// Scenes built in code for the physics tests.
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/physics/Physics.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ash::test {

// Records every physics callback its object receives.
class Recorder : public Behaviour {
    ASH_COMPONENT(Recorder, Behaviour)
public:
    struct Entry {
        std::string what;   // "trigger+", "trigger=", "trigger-", "contact+", "contact=", "hit"
        std::string other;  // the other object's name
        std::uint64_t step;
    };
    std::vector<Entry> log;
    float stayTime = 0;
    std::vector<Contact> contacts;
    std::vector<ControllerHit> hits;

    // An empty other matches whatever the object's name; otherwise both parts must be equal.
    int count(const std::string& what, const std::string& other = "") const {
        int n = 0;
        for (const Entry& e : log)
            if (e.what == what && (other.empty() || e.other == other)) ++n;
        return n;
    }
    std::vector<std::string> sequence() const {
        std::vector<std::string> out;
        // No separator goes between the parts: "trigger+" from "Door" becomes "trigger+Door".
        for (const Entry& e : log) out.push_back(e.what + e.other);
        return out;
    }

    void onTriggerBegin(Collider& c) override { add("trigger+", c); }
    void onTriggerStay(Collider& c) override {
        add("trigger=", c);
        // Added once per call, so staying in two triggers at a delta of 0.02 adds 0.04.
        stayTime += time().delta();
    }
    void onTriggerEnd(Collider& c) override { add("trigger-", c); }
    void onContactBegin(const Contact& c) override {
        add("contact+", *c.collider);
        contacts.push_back(c);
    }
    void onContactStay(const Contact& c) override {
        add("contact=", *c.collider);
        // Begin and stay share this list, so it grows by one for each "contact+" and each
        // "contact=" entry.
        contacts.push_back(c);
    }
    void onControllerHit(const ControllerHit& h) override {
        add("hit", *h.collider);
        hits.push_back(h);
    }

private:
    // The name is copied here, so an entry stays readable after the other object is gone.
    void add(const char* what, Collider& c) { log.push_back({what, c.object().name(), runtime().time().frameCount()}); }
};
inline void Recorder::describe(TypeBuilder<Recorder>&) {}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        log::setEcho(false);
        physics::install(rt);
        // The registry is global but the fixture is built anew for each test, so the same name is
        // added again each time.
        Registry::global().add<Recorder>("TestRecorder");
        rt.setScene(std::make_unique<Scene>(rt, "t"));
    }

    Scene& scene() { return rt.scene(); }
    PhysicsWorld& world() { return scene().service<PhysicsWorld>(); }

    SceneObject& object(const std::string& name, Vec3 pos, SceneObject* parent = nullptr) {
        SceneObject& o = scene().create(name, parent);
        o.transform().setPosition(pos);
        return o;
    }
    BoxShape& box(const std::string& name, Vec3 pos, Vec3 size, bool isStatic = true, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, pos, parent);
        o.setStatic(isStatic);
        auto& b = o.addComponent<BoxShape>();
        // Full extents, not halves: a height of 1 at y = -0.5 puts the top at 0.
        b.size = size;
        return b;
    }
    SphereShape& sphere(const std::string& name, Vec3 pos, float r) {
        auto& s = object(name, pos).addComponent<SphereShape>();
        s.radius = r;
        return s;
    }
    // Runs frames of dt seconds (fixed steps follow from the accumulated time).
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    void sync() { world().syncTransforms(); }

    Runtime rt;
};

}  // namespace ash::test
