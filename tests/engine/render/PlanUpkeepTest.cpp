// When frames are planned without a GPU, and what a plan sees of objects moved by their parents.
#include "RenderKit.h"

#include <gtest/gtest.h>

using namespace ash;
using namespace ash::render;

TEST(PlanUpkeep, HeadlessFramesArePlannedOnlyWhileStatisticsAreWanted) {
    rtest::RenderWorld w;
    Renderer& r = installNull(w.rt);
    w.camera({0, 1, -10});
    w.mesh("Crate", "cube", {0, 0, 5}, w.material("wood"));
    EXPECT_TRUE(r.statisticsWanted()) << "tools and tests count frames by default";
    r.setStatisticsWanted(false);
    w.frame();
    EXPECT_EQ(r.stats().renderers, 0) << "nothing planned";
    EXPECT_EQ(r.stats().drawCalls, 0);
    r.setStatisticsWanted(true);
    w.frame();
    EXPECT_EQ(r.stats().renderers, 1);
    EXPECT_EQ(r.stats().visible, 1);
}

TEST(PlanUpkeep, ChildrenMovedByTheirParentAreCulledWhereTheyNowAre) {
    rtest::RenderWorld w;
    Renderer& r = installNull(w.rt);
    w.camera({0, 1, -10});
    auto& holder = w.scene->create("Holder");
    auto& crate = w.mesh("Crate", "cube", {0, 0, 5}, w.material("wood"));
    crate.transform().setParent(&holder.transform());
    w.frame();
    ASSERT_EQ(r.stats().visible, 1);
    holder.transform().setPosition({0, 0, -30});  // behind the camera
    w.frame();
    EXPECT_EQ(r.stats().visible, 0);
    holder.transform().setLocalRotation(angleAxisDegrees(180, vec::up));  // turned round: z = -5, still ahead
    holder.transform().setPosition({0, 0, 0});
    w.frame();
    EXPECT_EQ(r.stats().visible, 1);
}
