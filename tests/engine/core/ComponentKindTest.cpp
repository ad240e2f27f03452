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
