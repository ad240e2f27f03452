// The scene's per-kind index, the behaviours' step lists and the cached world poses: each kept
// current as things change mid-frame, and each giving the answers a fresh scan would give.
#include "Probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace ash;
using test::Probe;
using test::World;

namespace indexcache {

class Base : public Behaviour {
    ASH_COMPONENT(Base, Behaviour)
};
void Base::describe(TypeBuilder<Base>&) {}

class Derived : public Base {
    ASH_COMPONENT(Derived, Base)
};
void Derived::describe(TypeBuilder<Derived>&) {}

// Runs the test's code in its frame step.
class Stepper : public Behaviour {
    ASH_COMPONENT(Stepper, Behaviour)
public:
    std::function<void(Stepper&)> frame;
    int frames = 0;

protected:
    void onFrame() override {
        ++frames;
        if (frame) frame(*this);
    }
};
void Stepper::describe(TypeBuilder<Stepper>&) {}

// Takes only the after-frame step, and counts it.
class AfterOnly : public Behaviour {
    ASH_COMPONENT(AfterOnly, Behaviour)
public:
    int afters = 0;

protected:
    void onAfterFrame() override { ++afters; }
};
void AfterOnly::describe(TypeBuilder<AfterOnly>&) {}

void registerKinds() {
    auto& r = Registry::global();
    r.add<Base>("IndexBase");
    r.add<Derived>("IndexDerived");
    r.add<Stepper>("IndexStepper");
    r.add<AfterOnly>("IndexAfterOnly");
}

// What the index must answer: every component of the kind on every object, templates' too.
std::vector<Component*> scanned(const Scene& s, const TypeInfo& kind) {
    std::vector<Component*> out;
    for (auto& o : s.objects())
        for (auto& c : o->components())
            if (c->type().isA(kind)) out.push_back(c.get());
    std::sort(out.begin(), out.end());
    return out;
}
std::vector<Component*> indexed(const Scene& s, const TypeInfo& kind) {
    auto v = s.allComponents(kind);
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace indexcache
using namespace indexcache;

TEST(KindIndex, SeesComponentsAddedRemovedAndDestroyedMidFrame) {
    World w;
    registerKinds();
    Scene& s = w.scene();
    auto& keep = s.create("Keep");
    auto& first = keep.addComponent<Base>();
    auto& goner = s.create("Goner");
    goner.addComponent<Derived>();
    auto& driver = s.create("Driver").addComponent<Stepper>();
    std::vector<std::size_t> seen;
    Component* added = nullptr;
    driver.frame = [&](Stepper& st) {
        if (st.frames != 2) return;
        // Asked before the index has heard of the kind of what is added next.
        seen.push_back(s.allComponents(typeOf<Base>()).size());
        added = &s.create("Late").addComponent<Derived>();
        seen.push_back(s.allComponents(typeOf<Base>()).size());
        s.destroy(goner);
        s.destroy(first);
        seen.push_back(s.allComponents(typeOf<Base>()).size());  // both still there until the frame ends
    };
    w.frames(1);
    EXPECT_EQ(indexed(s, typeOf<Base>()), scanned(s, typeOf<Base>()));
    w.frames(1);
    EXPECT_EQ(seen, (std::vector<std::size_t>{2, 3, 3}));
    const auto after = s.allComponents(typeOf<Base>());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], added);
    EXPECT_EQ(indexed(s, typeOf<Derived>()), scanned(s, typeOf<Derived>()));
    EXPECT_EQ(indexed(s, typeOf<Component>()), scanned(s, typeOf<Component>()));
}

TEST(KindIndex, CopiesAndTemplatesAreIndexedInTheOrderTheyJoined) {
    World w;
    registerKinds();
    Scene& s = w.scene();
    auto& tpl = s.createTemplate("Tpl");
    auto& inTemplate = tpl.addComponent<Derived>();
    auto& a = s.create("A").addComponent<Base>();
    auto& copy = s.instantiate(tpl);
    auto& b = s.create("B").addComponent<Derived>();
    const auto all = s.allComponents(typeOf<Base>());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], &inTemplate);
    EXPECT_EQ(all[1], &a);
    EXPECT_EQ(all[2], copy.getComponent<Derived>());
    EXPECT_EQ(all[3], &b);
    s.destroy(copy);
    w.frames(1);
    EXPECT_EQ(indexed(s, typeOf<Base>()), scanned(s, typeOf<Base>()));
    // Unloading leaves nothing behind in the index.
    s.shutdown();
    EXPECT_TRUE(s.allComponents(typeOf<Component>()).empty());
}

TEST(StepLists, BehavioursEnabledOrSwitchedMidFrameTakeEachStepOnce) {
    World w;
    registerKinds();
    Scene& s = w.scene();
    auto& after = s.create("After").addComponent<AfterOnly>();
    auto& driver = s.create("Driver").addComponent<Stepper>();
    Stepper* late = nullptr;
    driver.frame = [&](Stepper& st) {
        if (st.frames == 2) {
            late = &s.create("Late").addComponent<Stepper>();
            // Off and on again within the frame: one list entry, not two.
            after.setEnabled(false);
            after.setEnabled(true);
        }
    };
    w.frames(3);
    EXPECT_EQ(after.afters, 3);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->frames, 1) << "started in frame 3, stepped once";
    // A kind without a frame step still gets its after-frame step after being switched off a while.
    after.object().setActive(false);
    w.frames(2);
    after.object().setActive(true);
    w.frames(2);
    EXPECT_EQ(after.afters, 5);
    EXPECT_EQ(driver.frames, 7);
}

TEST(StepLists, StepsRunInEnableOrderAfterOthersLeave) {
    World w;
    registerKinds();
    Scene& s = w.scene();
    std::vector<std::string> order;
    std::vector<Stepper*> st;
    for (const char* n : {"a", "b", "c", "d"}) {
        auto& x = s.create(n).addComponent<Stepper>();
        x.frame = [&order, n](Stepper&) { order.push_back(n); };
        st.push_back(&x);
    }
    w.frames(1);
    s.destroy(st[1]->object());
    st[2]->setEnabled(false);
    w.frames(1);  // b goes at the end of this frame
    st[2]->setEnabled(true);
    order.clear();
    w.frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "d", "c"}));
}

namespace {

// The world pose from scratch: the product of the local matrices up the chain.
Mat4 naiveWorld(const Transform& t) {
    Mat4 m = t.localMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

void expectNear(const Mat4& a, const Mat4& b, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            ASSERT_NEAR(a[c][r], b[c][r], 1e-3f * std::max(1.0f, std::abs(b[c][r]))) << what << " [" << c << "][" << r << "]";
}

}  // namespace

TEST(WorldCache, EveryChangeAnywhereAboveReachesTheWorldMatrices) {
    World w;
    Scene& s = w.scene();
    // A small tree: two roots, chains of three below each.
    std::vector<SceneObject*> objs;
    for (int r = 0; r < 2; ++r) {
        SceneObject* parent = &s.create("R" + std::to_string(r));
        objs.push_back(parent);
        for (int d = 0; d < 3; ++d) {
            parent = &s.create("N", parent);
            objs.push_back(parent);
        }
    }
    std::mt19937 rng(7);
    auto pick = [&] { return objs[std::uniform_int_distribution<std::size_t>(0, objs.size() - 1)(rng)]; };
    auto f = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const char* ops[] = {"localPosition", "localRotation", "localScale", "euler", "position",
                         "rotateWorld",   "rotateSelf",    "reparent",   "reparentLocal"};
    for (int step = 0; step < 400; ++step) {
        Transform& t = pick()->transform();
        const int op = int(step % 9);
        // A pose read before the change: its stamp must move if the change is above it.
        Transform& watched = objs.back()->transform();
        (void)watched.position();
        const std::uint64_t before = watched.changeStamp();
        const bool above = watched.isChildOf(t) && op < 7;
        switch (op) {
            case 0: t.setLocalPosition({f(-5, 5), f(-5, 5), f(-5, 5)}); break;
            case 1: t.setLocalRotation(angleAxisDegrees(f(-180, 180), glm::normalize(Vec3(f(-1, 1), 1, f(-1, 1))))); break;
            case 2: t.setLocalScale({f(0.5f, 2), f(0.5f, 2), f(0.5f, 2)}); break;
            case 3: t.setLocalEulerDegrees({f(-90, 90), f(-180, 180), 0}); break;
            case 4: t.setPosition({f(-5, 5), f(-5, 5), f(-5, 5)}); break;
            case 5: t.rotate(vec::up, f(-90, 90), false); break;
            case 6: t.rotate(vec::right, f(-90, 90), true); break;
            case 7:
            case 8: {
                Transform& p = pick()->transform();
                t.setParent(p.isChildOf(t) ? nullptr : &p, op == 7);
                break;
            }
        }
        // Read some poses (so later changes must reach cached ones), check all of them.
        if (step % 3 == 0) (void)pick()->transform().position();
        for (SceneObject* o : objs)
            expectNear(o->transform().localToWorld(), naiveWorld(o->transform()),
                       std::string(ops[op]) + " at step " + std::to_string(step));
        if (above) {
            EXPECT_NE(watched.changeStamp(), before) << ops[op] << " at step " << step;
        }
    }
}

TEST(WorldCache, ChangeStampMovesOnlyForWhatMoved) {
    World w;
    Scene& s = w.scene();
    auto& a = s.create("A");
    auto& child = s.create("Child", &a);
    auto& other = s.create("Other");
    (void)child.transform().position();
    (void)other.transform().position();
    const auto c0 = child.transform().changeStamp(), o0 = other.transform().changeStamp();
    a.transform().setLocalPosition({1, 2, 3});
    EXPECT_NE(child.transform().changeStamp(), c0);
    EXPECT_EQ(other.transform().changeStamp(), o0);
    EXPECT_NEAR(glm::length(child.transform().position() - Vec3(1, 2, 3)), 0, 1e-6);
    // A second move before anyone reads: the child's pose follows again.
    a.transform().setLocalPosition({4, 0, 0});
    a.transform().setLocalPosition({5, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 5, 1e-6);
    // A root read only through its own pose stays marked; each further move still moves its stamp.
    Transform& root = s.create("Root").transform();
    (void)root.position();
    const auto r0 = root.changeStamp();
    root.setPosition({1, 0, 0});
    const auto r1 = root.changeStamp();
    (void)root.position();
    root.setPosition({2, 0, 0});
    EXPECT_NE(r1, r0);
    EXPECT_NE(root.changeStamp(), r1);
    // Moving under another parent counts as moving.
    const auto c1 = child.transform().changeStamp();
    child.transform().setParent(&other.transform(), false);
    EXPECT_NE(child.transform().changeStamp(), c1);
    EXPECT_NEAR(child.transform().position().x, 0, 1e-6);
}

// Turning every frame renormalizes cheaply: many small turns stay unit and add up exactly, an
// axis of any length turns as its unit, and a pose stored off unit is made unit by a turn.
TEST(WorldCache, TurnsStayUnitOverManySteps) {
    World w;
    Transform& t = w.scene().create("T").transform();
    for (int i = 0; i < 36000; ++i) t.rotate(vec::up, 1.0f);
    EXPECT_NEAR(glm::length(t.localRotation()), 1, 1e-5);
    EXPECT_NEAR(glm::angle(t.localRotation()), 0, 2e-3) << "a hundred whole turns";
    t.rotate(vec::up, 90);
    t.rotate({0, 3, 0}, 45);
    t.rotate(vec::right, 30);
    const Quat want = angleAxisDegrees(135, vec::up) * angleAxisDegrees(30, vec::right);
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(t.localRotation()), glm::normalize(want))), 1, 1e-4);
    EXPECT_NEAR(glm::length(t.localRotation()), 1, 1e-5);
    // A stored pose three times too long (as a hand-written scene file might give it).
    const FieldInfo* f = t.type().field("localRotation");
    ASSERT_NE(f, nullptr);
    *static_cast<Quat*>(f->ptr(t)) = Quat(3, 0, 0, 0);
    t.rotate(vec::up, 90);
    EXPECT_NEAR(glm::length(t.localRotation()), 1, 1e-5);
    EXPECT_NEAR(glm::degrees(glm::angle(t.localRotation())), 90, 1e-3);
}
