// The sample scene file: a swinging door (clip events drive its creak) and a looping hum,
// loaded by the scene loader with both modules installed.
#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/scene/SceneFile.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ash;

// Plays the door's creak on each "Creak" event of its clip.
class Creaker : public Behaviour {
    ASH_COMPONENT(Creaker, Behaviour)
public:
    int creaks = 0;
    void Creak() {
        ++creaks;
        getComponent<audio::AudioSource>()->play();
    }
};
void Creaker::describe(TypeBuilder<Creaker>& t) { t.method("Creak", &Creaker::Creak); }

TEST(AudioSampleScene, SwingingDoorAndLoopingHumRunFromTheSceneFile) {
    log::setEcho(false);
    Runtime rt;
    anim::install(rt);
    audio::install(rt, {audio::BackendChoice::Silent, {}});
    Registry::global().add<Creaker>("SampleCreaker");
    auto text = rt.assets().readFile("samples/scenes/swinging-door.json");
    ASSERT_TRUE(text);
    std::string error;
    auto bp = scene::read(rt, *text, "samples/scenes/swinging-door.json", error);
    ASSERT_TRUE(bp) << error;
    rt.setScene(std::make_unique<Scene>(rt, "SwingingDoor"));
    bp->build(rt.scene());

    SceneObject* door = rt.scene().find("Door");
    SceneObject* hum = rt.scene().find("Hum");
    ASSERT_TRUE(door && hum);
    auto& creaker = door->addComponent<Creaker>();
    auto* player = door->getComponent<anim::AnimationPlayer>();
    auto* humSource = hum->getComponent<audio::AudioSource>();
    ASSERT_TRUE(player && humSource);
    EXPECT_TRUE(player->isPlaying("DoorSwing"));
    EXPECT_TRUE(humSource->isPlaying());
    EXPECT_FLOAT_EQ(humSource->volume(), 0.6f);

    Transform* hinge = door->transform().find("Hinge");
    float widest = 0;
    for (int i = 0; i < 350; ++i) {  // nearly two swings at 60 frames a second
        rt.frame(1.0f / 60);
        widest = std::max(widest, angleBetween(hinge->forward(), vec::forward));
    }
    EXPECT_NEAR(widest, 95, 0.5f);
    EXPECT_EQ(creaker.creaks, 4);  // at 0 and 1.5 s of each 3 s swing
    EXPECT_TRUE(humSource->isPlaying());  // loops on
    EXPECT_GT(humSource->effectiveGain(), 0);
    EXPECT_LT(humSource->effectiveGain(), 0.6f);  // heard from the camera, some metres away
}

}  // namespace
