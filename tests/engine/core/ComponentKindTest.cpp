#include "Probe.h"

#include <ash/log/Log.h>

#include <gtest/gtest.h>

using namespace ash;

namespace kindtest {

// Two references that a scene may leave empty.
class Lamp : public Behaviour {
    ASH_COMPONENT(Lamp, Behaviour)
public:
    Ref<SceneObject> Bulb, Switch;
    int lit = 0;

protected:
    void onFrame() override {
        if (!Bulb.get()) reportMissing("Bulb", "is not set; the lamp stays dark");
        if (!Switch.get()) reportMissing("Switch");
        if (Bulb.get()) ++lit;
    }
};
void Lamp::describe(TypeBuilder<Lamp>& t) { t.field("Bulb", &Lamp::Bulb).field("Switch", &Lamp::Switch); }

class DimLamp : public Lamp {
    ASH_COMPONENT(DimLamp, Lamp)
};
void DimLamp::describe(TypeBuilder<DimLamp>&) {}

// A kind never registered, below a registered one, and a registered kind over an unregistered
// base: asks by kind must find them as a cast would.
class Halo : public DimLamp {};
class Shade : public Behaviour {};
class Blind : public Shade {
    ASH_COMPONENT(Blind, Shade)
};
void Blind::describe(TypeBuilder<Blind>&) {}

void registerLamps() {
    registerCoreComponents();
    Registry::global().add<Lamp>();
    Registry::global().add<DimLamp>();
}

}  // namespace kindtest
using namespace kindtest;

TEST(ComponentKind, NameAndBaseComeFromTheDeclaration) {
    registerLamps();
    auto& reg = Registry::global();
    const TypeInfo* dim = reg.find("DimLamp");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->base, reg.find("Lamp"));
    EXPECT_EQ(reg.find("Lamp")->base, reg.find("Behaviour"));
    // Inherited fields come through the declared base.
    EXPECT_NE(dim->field("Bulb"), nullptr);
}

TEST(ComponentKind, EachMissingFieldIsReportedOnceOnItsOwn) {
    test::World w;
    registerLamps();
    log::Capture log;
    auto& room = w.scene().create("Hall");
    auto& lampObj = w.scene().create("Lamp", &room);
    auto& lamp = lampObj.addComponent<DimLamp>();
    w.frames(3);
    EXPECT_EQ(log.count("DimLamp on 'Hall/Lamp': Bulb is not set; the lamp stays dark"), 1);
    EXPECT_EQ(log.count("DimLamp on 'Hall/Lamp': Switch is not set"), 1);
    EXPECT_EQ(log.count(log::Level::Error), 2);

    // The first report of a field says so; later ones do not log again.
    EXPECT_FALSE(lamp.reportMissing("Bulb"));
    EXPECT_TRUE(lamp.hasReported("Switch"));
    EXPECT_FALSE(lamp.hasReported("Shade"));
    EXPECT_TRUE(lamp.reportMissing("Shade", "has no material"));
    EXPECT_TRUE(log.contains("DimLamp on 'Hall/Lamp': Shade has no material"));
    EXPECT_EQ(lamp.label(), "DimLamp on 'Hall/Lamp'");
}

TEST(ComponentKind, AsksByKindFindBasesThroughTablesAndCastsAlike) {
    test::World w;
    registerLamps();
    Registry::global().add<Blind>();
    auto& hall = w.scene().create("Hall");
    auto& dim = hall.addComponent<DimLamp>();
    auto& halo = w.scene().create("Porch").addComponent<Halo>();
    auto& blind = w.scene().create("Window").addComponent<Blind>();

    EXPECT_EQ(hall.getComponent<Lamp>(), &dim);
    EXPECT_EQ(hall.getComponent<Behaviour>(), &dim);
    EXPECT_EQ(componentCast<DimLamp>(static_cast<Component*>(&dim)), &dim);
    EXPECT_EQ(hall.getComponent<Blind>(), nullptr);
    EXPECT_EQ(componentCast<Lamp>(&hall.transform()), nullptr);
    // Halo has no table of its own: it is still a Lamp and a Behaviour.
    EXPECT_EQ(halo.object().getComponent<Lamp>(), &halo);
    EXPECT_EQ(halo.object().getComponent<Behaviour>(), &halo);
    // Blind's base Shade has no table: the walk cannot reach Behaviour through it.
    EXPECT_EQ(blind.object().getComponent<Behaviour>(), &blind);
    EXPECT_EQ(blind.object().getComponent<Shade>(), &blind);
    EXPECT_EQ(blind.object().getComponent<Lamp>(), nullptr);
    EXPECT_EQ(hall.getComponents<Behaviour>().size(), 1u);
}
