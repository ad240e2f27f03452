/*
 * Drives a small world frame by frame and checks in which order components are created, enabled,
 * started, stepped, disabled and destroyed, and what references and parent links hold afterwards.
 * Probes write "label:step" lines to the world's journal, which the tests compare as a whole,
 * count or search by position. Hooks run a test's lambda inside a step, so a scene can be changed
 * while the engine is walking it. Destroy and load requests take effect at the end of a frame, so
 * a test makes the request, may check that nothing has changed yet, and then runs a frame.
 */
#include "Probe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ash;
using test::Probe;
using test::World;

namespace lifecycle {

// A behaviour whose disable and destroy steps run the test's code.
class Hook : public Behaviour {
    ASH_COMPONENT(Hook, Behaviour)
public:
    // An empty one is skipped by its step, so a test sets just those it needs; calling an empty
    // std::function would throw.
    std::function<void(Hook&)> disabled, destroying, frame;

protected:
    void onFrame() override {
        if (frame) frame(*this);
    }
    void onDisabled() override {
        if (disabled) disabled(*this);
    }
    void onDestroying() override {
        if (destroying) destroying(*this);
    }
};
void Hook::describe(TypeBuilder<Hook>&) {}

}  // namespace lifecycle
using lifecycle::Hook;

TEST(Lifecycle, CreationThenEnableThenStartBeforeFirstFrame) {
    World w;
    auto& o = w.scene().create("A");
    w.probe(o, "a");
    // Outside a batch, creation and enabling run inside the call that adds the component; the
    // start step waits for the next frame.
    EXPECT_EQ(w.j.lines, (std::vector<std::string>{"a:create", "a:enable"}));
    w.frames(1);
    EXPECT_EQ(w.j.lines, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame", "a:after"}));
    w.frames(1);
    EXPECT_EQ(w.j.count("a:start"), 1);
    EXPECT_EQ(w.j.count("a:frame"), 2);
}

TEST(Lifecycle, BatchRunsAllCreationsBeforeAnyEnable) {
    World w;
    {
        // Holds back creation and enabling until the closing brace destroys it. Then all creations
        // run before the first enable, so an enable step can count on its neighbours having been
        // created.
        Scene::Batch b(w.scene());
        auto& a = w.scene().create("A");
        w.probe(a, "a");
        auto& c = w.scene().create("B");
        w.probe(c, "b");
        EXPECT_TRUE(w.j.lines.empty());
    }
    EXPECT_EQ(w.j.lines, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
    World w;
    auto& o = w.scene().create("A");
    // Must come before the probe is added: on an active object the creation step would run at
    // once.
    o.setActive(false);
    w.probe(o, "a");
    w.frames(2);
    EXPECT_TRUE(w.j.lines.empty());
    o.setActive(true);
    EXPECT_EQ(w.j.lines, (std::vector<std::string>{"a:create", "a:enable"}));
    w.frames(1);
    // Position 2 follows create at 0 and enable at 1: the frames run while inactive did not use up
    // the start step.
    EXPECT_EQ(w.j.indexOf("a:start"), 2);
    // Deactivating disables; activating again enables without a second creation or start.
    o.setActive(false);
    o.setActive(true);
    w.frames(1);
    EXPECT_EQ(w.j.count("a:create"), 1);
    EXPECT_EQ(w.j.count("a:start"), 1);
    EXPECT_EQ(w.j.count("a:disable"), 1);
    EXPECT_EQ(w.j.count("a:enable"), 2);
}

TEST(Lifecycle, ParentDeactivationDisablesChildrenAndStopsTheirSteps) {
    World w;
    auto& parent = w.scene().create("P");
    auto& child = w.scene().create("C", &parent);
    w.probe(child, "c");
    w.frames(1);
    parent.setActive(false);
    // The parent's switch changes the child's effective state but leaves its own flag set, which
    // is what lets the child come back with the parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(w.j.lines.back(), "c:disable");
    int frames = w.j.count("c:frame");
    w.frames(3);
    EXPECT_EQ(w.j.count("c:frame"), frames);
    EXPECT_EQ(w.scene().find("C"), nullptr);  // finds only active objects
}

// The kept active-in-hierarchy flag follows every change above an object: a grandparent switched
// off and on, a move under an inactive parent, and a move of a whole branch back out.
TEST(Lifecycle, ActiveInHierarchyFollowsGrandparentsAndNewParents) {
    World w;
    auto& grand = w.scene().create("G");
    auto& parent = w.scene().create("P", &grand);
    auto& child = w.scene().create("C", &parent);
    auto& shelf = w.scene().create("Shelf");
    shelf.setActive(false);
    auto& probe = w.probe(child, "c");
    w.frames(1);
    // Reads the object's flag and the component's live state together, since a change above must
    // reach both.
    auto state = [&] { return std::pair{child.activeInHierarchy(), probe.isLive()}; };

    grand.setActive(false);
    EXPECT_EQ(state(), std::pair(false, false));
    grand.setActive(true);
    EXPECT_EQ(state(), std::pair(true, true));
    // From here Shelf decides for the branch and G no longer does, so switching G off and on below
    // must not wake it.
    parent.transform().setParent(&shelf.transform());  // the branch goes under an inactive object
    EXPECT_FALSE(parent.activeInHierarchy());
    EXPECT_EQ(state(), std::pair(false, false));
    grand.setActive(false);
    grand.setActive(true);  // no longer above it: changes nothing
    EXPECT_EQ(state(), std::pair(false, false));
    parent.transform().setParent(nullptr);  // out again, as a root
    EXPECT_EQ(state(), std::pair(true, true));
    // Child leaves P alone, so switching G off reaches it while P, now a root, stays active.
    child.transform().setParent(&grand.transform());
    grand.setActive(false);
    EXPECT_EQ(state(), std::pair(false, false));
    EXPECT_TRUE(parent.activeInHierarchy());
}

TEST(Lifecycle, DisabledComponentSkipsStepsButObjectStaysActive) {
    World w;
    auto& o = w.scene().create("A");
    auto& p = w.probe(o, "a");
    w.frames(1);
    p.setEnabled(false);
    EXPECT_EQ(w.j.lines.back(), "a:disable");
    w.frames(2);
    // The one frame step dates from before the disable; the two frames after it added none.
    EXPECT_EQ(w.j.count("a:frame"), 1);
    p.setEnabled(true);
    w.frames(1);
    EXPECT_EQ(w.j.count("a:frame"), 2);
}

TEST(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrame) {
    World w;
    auto& o = w.scene().create("A");
    auto& child = w.scene().create("Kid", &o);
    auto& p = w.probe(o, "a");
    w.probe(child, "k");
    // These references do not keep their targets alive: they turn empty once the target is
    // destroyed, so they can be tested where the plain C++ references above no longer may be used.
    Ref<SceneObject> ref(o);
    Ref<Probe> pref(p);
    Ref<SceneObject> kidRef(child);
    w.frames(1);
    w.scene().destroy(o);
    // Still there, still findable, until the frame ends.
    EXPECT_TRUE(ref);
    // A pending object is still found by name, so code that looks it up later in the same frame
    // can still get it.
    EXPECT_EQ(w.scene().find("A"), &o);
    w.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    // Kid was never named in the request; it goes because its parent does, and its probe still
    // gets its own destroy step.
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(w.scene().find("Kid"), nullptr);
    EXPECT_EQ(w.j.count("a:destroy"), 1);
    EXPECT_EQ(w.j.count("k:destroy"), 1);
    EXPECT_LT(w.j.indexOf("a:disable"), w.j.indexOf("a:destroy"));
}

TEST(Lifecycle, FindByNameAndTag) {
    World w;
    auto& a = w.scene().create("Lamp");
    a.setTag("book");
    auto& b = w.scene().create("Lamp2");
    b.setTag("book");
    EXPECT_EQ(w.scene().find("Lamp"), &a);
    // Both objects carry the tag and the one made first is returned; once it is inactive the
    // search passes on to the second.
    EXPECT_EQ(w.scene().findWithTag("book"), &a);
    EXPECT_EQ(w.scene().findAllWithTag("book").size(), 2u);
    EXPECT_EQ(w.scene().create("X").tag(), "Untagged");
    a.setActive(false);
    EXPECT_EQ(w.scene().find("Lamp"), nullptr);
    EXPECT_EQ(w.scene().findWithTag("book"), &b);
}

TEST(Lifecycle, TransformsComposeThroughTheHierarchy) {
    World w;
    auto& p = w.scene().create("P");
    p.transform().setLocalPosition({1, 0, 0});
    p.transform().setLocalRotation(angleAxisDegrees(90, vec::up));
    auto& c = w.scene().create("C", &p);
    c.transform().setLocalPosition({0, 0, 2});
    // Yaw 90 turns forward (+Z) to the right (+X).
    Vec3 wp = c.transform().position();
    // The child's (0, 0, 2) turns to (2, 0, 0), and the parent's (1, 0, 0) makes it (3, 0, 0).
    EXPECT_NEAR(wp.x, 3, 1e-5);
    EXPECT_NEAR(wp.z, 0, 1e-5);
    EXPECT_NEAR(c.transform().forward().x, 1, 1e-5);
    // Sets a world position: the local one has to be worked back through the parent's turn and
    // offset for the read below to match.
    c.transform().setPosition({0, 5, 0});
    EXPECT_NEAR(glm::length(c.transform().position() - Vec3(0, 5, 0)), 0, 1e-5);
    // Re-parenting keeps the world pose by default.
    c.transform().setParent(nullptr);
    EXPECT_NEAR(glm::length(c.transform().position() - Vec3(0, 5, 0)), 0, 1e-5);
    // The parent's yaw has to move into the child's own rotation when it becomes a root, or
    // forward would swing back to +Z.
    EXPECT_NEAR(c.transform().forward().x, 1, 1e-5);
    // A cycle is refused.
    c.transform().setParent(&p.transform());
    p.transform().setParent(&c.transform());
    // C is already under P, so P under C would close a loop and any walk up the parents would
    // never end. P stays a root.
    EXPECT_EQ(p.transform().parent(), nullptr);
}

TEST(Templates, InstantiateCopiesTreeAndPointsInnerReferencesAtTheCopy) {
    World w;
    auto& outside = w.scene().create("Outside");
    auto& tmpl = w.scene().createTemplate("Trap");
    tmpl.setTag("beartrap");
    // A child created under a template belongs to it, so it is inactive too and cannot be found by
    // name.
    auto& jaw = w.scene().create("Jaw", &tmpl);
    jaw.transform().setLocalPosition({0, 1, 0});
    auto& tp = w.probe(tmpl, "t");
    tp.other = &jaw;          // inside the tree: re-pointed
    tp.peer = &w.probe(outside, "o");  // outside: kept
    // Drops the lines written by the outside probe, so the comparison below sees what
    // instantiating writes.
    w.j.lines.clear();
    EXPECT_FALSE(tmpl.activeInHierarchy());
    EXPECT_EQ(w.scene().find("Jaw"), nullptr);

    auto& copy = w.scene().instantiate(tmpl, {5, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.tag(), "beartrap");
    auto* cp = copy.getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    // The label is copied with the other fields, which is why the copy's journal lines below start
    // with "t".
    EXPECT_EQ(cp->label, "t");
    ASSERT_TRUE(cp->other);
    EXPECT_NE(cp->other.get(), &jaw);
    EXPECT_EQ(cp->other->parent(), &copy);
    EXPECT_NEAR(cp->other->transform().position().x, 5, 1e-5);
    // The copy stands at (5, 0, 0) and the jaw keeps its local (0, 1, 0), giving (5, 1, 0) in the
    // world.
    EXPECT_NEAR(cp->other->transform().position().y, 1, 1e-5);
    EXPECT_EQ(cp->peer.get(), tp.peer.get());
    EXPECT_EQ(w.j.lines, (std::vector<std::string>{"t:create", "t:enable"}));
    // Destroying the copy leaves the template.
    w.scene().destroy(copy);
    w.frames(1);
    EXPECT_EQ(w.scene().templates().size(), 1u);
    // Re-pointing happened in the copy alone; the template still refers to its own jaw.
    EXPECT_EQ(tp.other.get(), &jaw);
}

TEST(Templates, ALiveObjectCopiedIntoItsOwnTreeIsCopiedOnce) {
    World w;
    auto& a = w.scene().create("A");
    auto& b = w.scene().create("B", &a);
    w.scene().create("C", &b);
    // The new parent lies inside the tree being copied, so a walk that met the copy among B's
    // children would copy it again, without end.
    auto& copy = w.scene().instantiate(a, {0, 0, 0}, Quat(1, 0, 0, 0), &b);
    EXPECT_EQ(copy.parent(), &b);
    EXPECT_EQ(copy.path(), "A/B/A");
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(copy.children()[0]->name(), "B");
    ASSERT_EQ(copy.children()[0]->children().size(), 1u);  // C only: not the copy itself
    EXPECT_EQ(copy.children()[0]->children()[0]->name(), "C");
    // Three originals, A, B and C, and one copy of each.
    EXPECT_EQ(w.scene().objects().size(), 6u);
}

TEST(References, EmptyAfterTheSceneIsReplaced) {
    World w;
    // Being static, it outlives the scene and its probe, so it has to turn empty by itself when
    // they go.
    static Ref<Probe> singleton;  // as the game's singletons are
    singleton = &w.probe(w.scene().create("GC"), "gc");
    EXPECT_TRUE(singleton);
    w.rt.setScene(std::make_unique<Scene>(w.rt, "next"));
    EXPECT_FALSE(singleton);
    EXPECT_EQ(w.j.count("gc:disable"), 1);
    EXPECT_EQ(w.j.count("gc:destroy"), 1);
}

TEST(Lifecycle, RequestedSceneLoadHappensAtTheEndOfTheFrame) {
    World w;
    // Gives a blueprint for a name it knows, or null with the reason in err; the runtime builds
    // the new scene from the blueprint.
    w.rt.setSceneFactory([](Runtime&, const std::string& name, std::string& err) -> std::unique_ptr<SceneBlueprint> {
        struct BP : SceneBlueprint {
            void build(Scene& s) override { s.create("Fresh"); }
        };
        if (name != "Next") {
            err = "nope";
            return nullptr;
        }
        return std::make_unique<BP>();
    });
    auto& o = w.scene().create("Old");
    w.probe(o, "old");
    Ref<SceneObject> old(o);
    w.rt.requestSceneLoad("Next");
    EXPECT_TRUE(old);
    w.frames(1);
    EXPECT_FALSE(old);
    // The blueprint sets no name, so this one comes from the request.
    EXPECT_EQ(w.rt.scene().name(), "Next");
    EXPECT_NE(w.rt.scene().find("Fresh"), nullptr);
    // A scene that cannot be read leaves the running one in place.
    log::Capture cap;
    w.rt.requestSceneLoad("Missing");
    w.frames(1);
    EXPECT_EQ(w.rt.scene().name(), "Next");
    // The factory's refusal costs one logged error, and the frame that handled it carries on with
    // the old scene.
    EXPECT_EQ(cap.count(log::Level::Error), 1);
}

TEST(Destruction, WhatDestroyStepsMoveOrMakeLeavesNoDanglingLinks) {
    World w;
    auto& keeper = w.scene().create("Keeper");
    auto& box = w.scene().create("Box");
    auto& key = w.scene().create("Key", &box);
    w.probe(key, "key");
    Ref<SceneObject> keyRef(key), boxRef(box);
    Ref<SceneObject> made;
    auto& h = box.addComponent<Hook>();
    h.disabled = [&](Hook& self) {
        // Components added while the object goes (enough to move the component list).
        for (int i = 0; i < 8; ++i) self.object().addComponent<Probe>();
    };
    h.destroying = [&](Hook& self) {
        // Too late to save the key: it has had its destroy step and goes with the box.
        self.object().findChild("Key")->transform().setParent(&keeper.transform());
        made = &self.scene().create("Late", &self.object());
    };
    // Brings the hook and the key's probe live first, so that destroying the box has disable steps
    // to run.
    w.frames(1);
    w.scene().destroy(box);
    w.frames(1);
    EXPECT_FALSE(boxRef);
    EXPECT_FALSE(keyRef);
    EXPECT_FALSE(made);  // made under the box while it went: goes with it
    // The move to Keeper is undone or refused: a link left here would point at a released key.
    EXPECT_EQ(keeper.transform().childCount(), 0u);
    EXPECT_EQ(w.j.count("key:destroy"), 1);
    // The key was disabled once and never left live.
    EXPECT_EQ(w.j.count("key:enable"), w.j.count("key:disable"));
    // Keeper alone is left: Box, Key and Late are all gone from the scene's list.
    EXPECT_EQ(w.scene().objects().size(), 1u);
}

TEST(Destruction, RequestsByDestroyStepsForWhatGoesAnywayTouchNothingElse) {
    World w;
    auto& a = w.scene().create("A");
    auto& kid = w.scene().create("Kid", &a);
    auto& pa = w.probe(a, "a");
    auto& ha = a.addComponent<Hook>();
    // Each of these targets is already on its way out with A, so the requests must neither run a
    // destroy step twice nor be left over for later.
    ha.destroying = [&](Hook& self) {
        self.scene().destroy(pa);
        self.scene().destroy(kid);
        self.scene().destroy(self.object());
    };
    // Made after A is released, where A's probe was: a stale request must not reach it.
    auto& b = w.scene().create("B");
    Ref<Probe> fresh;
    b.addComponent<Hook>().destroying = [&](Hook& self) { fresh = &w.probe(self.scene().create("Fresh"), "fresh"); };
    w.scene().destroy(a);
    // Asked for after A, so that B's destroy step, which makes Fresh, runs when A has already been
    // released.
    w.scene().destroy(b);
    w.frames(1);
    ASSERT_TRUE(fresh);
    // A, Kid and B are gone, and Fresh is untouched by the requests made while A went.
    EXPECT_EQ(w.scene().objects().size(), 1u);
    EXPECT_EQ(w.j.count("a:destroy"), 1);
}

TEST(Destruction, AChildMovedOutBeforeTheFrameEndsStaysAndCanBeDestroyedLater) {
    World w;
    auto& parent = w.scene().create("P");
    auto& kid = w.scene().create("Kid", &parent);
    auto& twin = w.scene().create("Twin", &parent);
    Ref<SceneObject> kidRef(kid), twinRef(twin);
    Ref<Probe> kidProbe(w.probe(kid, "kid"));
    w.scene().destroy(*kidProbe);  // the component alone: it still goes
    // Marks Kid as going along with its parent, a mark that lasts only while it stays below;
    // Twin's own request, made next, does not depend on where it sits.
    w.scene().destroy(parent);
    w.scene().destroy(twin);  // asked for itself: moving it out does not save it
    kid.transform().setParent(nullptr);
    twin.transform().setParent(nullptr);
    w.frames(1);
    ASSERT_TRUE(kidRef);
    EXPECT_FALSE(kidProbe);
    EXPECT_FALSE(twinRef);
    // The mark has to be cleared as well, so that Kid is an ordinary object again and the later
    // destroy works on it.
    EXPECT_FALSE(kid.isPendingDestroy());
    w.scene().destroy(kid);
    w.frames(1);
    EXPECT_FALSE(kidRef);
}

TEST(Shutdown, ObjectsMadeByDisableAndDestroyStepsAreShutDownToo) {
    World w;
    // Kept outside the scene so the references can still be asked after it is gone.
    std::vector<Ref<SceneObject>> made;
    for (int i = 0; i < 4; ++i) {
        auto& h = w.scene().create("Spawner").addComponent<Hook>();
        h.disabled = [&](Hook& self) { self.object().addComponent<Probe>(); };
        h.destroying = [&](Hook& self) {
            // Enough objects to move the scene's list while it is walked.
            for (int k = 0; k < 16; ++k) {
                auto& o = self.scene().create("Debris");
                w.probe(o, "debris");
                made.emplace_back(o);
            }
        };
    }
    w.frames(1);
    w.rt.setScene(std::make_unique<Scene>(w.rt, "next"));
    // Four spawners make 16 objects each. Fewer would mean that some destroy step was skipped
    // while the list grew.
    ASSERT_EQ(made.size(), 64u);
    for (auto& r : made) EXPECT_FALSE(r);
    // Made while the scene went: created and destroyed, never enabled.
    EXPECT_EQ(w.j.count("debris:create"), 64);
    EXPECT_EQ(w.j.count("debris:destroy"), 64);
    // Enabling them would bring objects live in a scene that is already going, so they pass
    // straight from creation to destruction.
    EXPECT_EQ(w.j.count("debris:enable"), 0);
}

TEST(Lifecycle, LoadingOrReplacingTheSceneFromAStepWaitsOrIsRefused) {
    World w;
    w.rt.setSceneFactory([](Runtime&, const std::string&, std::string&) -> std::unique_ptr<SceneBlueprint> {
        struct BP : SceneBlueprint {
            void build(Scene& s) override { s.create("Fresh"); }
        };
        return std::make_unique<BP>();
    });
    auto& o = w.scene().create("Old");
    auto& hook = o.addComponent<Hook>();
    Scene* during = nullptr;
    bool loaded = false;
    log::Capture cap;
    hook.frame = [&](Hook& h) {
        // Asked for from inside a step, the load is accepted and returns true, but the switch
        // waits until the frame has ended.
        loaded = h.runtime().loadSceneNow("Next");
        // Replacing the scene outright would release the object whose step is running, so here it
        // is refused with an error, and "Other" never comes into use.
        h.runtime().setScene(std::make_unique<Scene>(h.runtime(), "Other"));
        during = &h.runtime().scene();
        // The scene that runs this step is still the one in use.
        EXPECT_EQ(&h.scene(), during);
        h.frame = nullptr;
    };
    Scene* before = &w.scene();
    w.frames(1);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(during, before);
    // The waiting load has been carried out by now, untouched by the refused replacement that came
    // after it.
    EXPECT_EQ(w.rt.scene().name(), "Next");
    EXPECT_NE(w.rt.scene().find("Fresh"), nullptr);
    EXPECT_EQ(cap.count(log::Level::Error), 1);  // the refused replacement
}

TEST(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    World w;
    auto& o = w.scene().create("Duplicate");
    w.probe(o, "dup");
    w.scene().destroy(o);  // as a second singleton does in its creation step
    w.frames(1);
    // A pending object that has not started is passed over for start and for the steps that
    // follow, though its destroy step still runs.
    EXPECT_EQ(w.j.count("dup:start"), 0);
    EXPECT_EQ(w.j.count("dup:frame"), 0);
    EXPECT_EQ(w.j.count("dup:after"), 0);
    EXPECT_EQ(w.j.count("dup:destroy"), 1);
    // One that has started still runs the frame it is destroyed in, until the frame ends.
    auto& live = w.scene().create("Live");
    w.probe(live, "live");
    w.frames(1);
    w.scene().destroy(live);
    w.frames(1);
    // One step from the frame before the request and one from the frame that ends with its
    // destruction.
    EXPECT_EQ(w.j.count("live:frame"), 2);
}
