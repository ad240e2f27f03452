/*
 * Runs enemies in real frames on a small floor. Arena derives from the core Bench, adds
 * navigation, the floor, the player and a disabled GameController, and lets one frame pass before
 * its constructor returns. chaser() and vorna() then assemble an enemy from a body, an agent, an
 * animation player and an eye, connect the parts and return a struct of pointers into the scene.
 * Walls and doors go on layer 9 by default, which the enemies' masks include. A test places these
 * pieces and moves time on with run() or until().
 */
#pragma once
// Small arenas for the enemies: a flat floor with a navigation mesh, the player (a capsule
// tagged "Player" with its head point and controller flags), a game controller whose own steps
// are off (so only the enemies change Health), and builders for a chaser, Vorna, Thaelis and
// a stand-in door with the door fields the enemies read.
#include "CoreFixture.h"
#include "Scripts/EnemyAI.h"
#include "Scripts/EnemyAIThaelis.h"
#include "Scripts/EnemyEye.h"
#include "Scripts/HandTrigger.h"
#include "Scripts/Hit.h"
#include "Vorna/EnemyAIVorna.h"
#include "Vorna/EnemyEyeVorna.h"
#include "Vorna/hitElectric.h"

#include <ash/anim/AnimationClip.h>
#include <ash/anim/AnimationPlayer.h>
#include <ash/log/Log.h>
#include <ash/nav/Nav.h>
#include <ash/physics/Physics.h>
#include <ash/render/HeadLookAt.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace enemytest {

using ash::Vec3;

// A door as the house has them: the fields and the operation the enemies use.
class StandInDoor : public ash::Behaviour {
    ASH_COMPONENT(StandInDoor, ash::Behaviour)
public:
    bool isClosed = true;
    bool isLocked = false;
    bool canInteract = true;
    // Counts the calls, so a test can tell one opening from several, which isClosed alone cannot
    // show.
    int opened = 0;
    // Does not look at isLocked or canInteract, so a caller that cares about them has to check
    // first.
    void OpenDoor() {
        isClosed = false;
        ++opened;
        // With its box off, the leaf no longer stops bodies or rays, though the object stays in
        // the scene. The check covers a door made without a box.
        if (auto* c = object().getComponent<ash::BoxShape>()) c->setEnabled(false);  // swung aside
    }
};
// Publishes the members by name, so code that looks them up by text can work this door without
// knowing its type. The strings must match what that code asks for. The opened counter is left out
// because only tests read it, directly.
inline void StandInDoor::describe(ash::TypeBuilder<StandInDoor>& t) {
    t.field("isClosed", &StandInDoor::isClosed)
        .field("isLocked", &StandInDoor::isLocked)
        .state("canInteract", &StandInDoor::canInteract)
        .method("OpenDoor", &StandInDoor::OpenDoor);
}

// Returned by value, but it only points at objects the scene holds. ragdoll is the inactive
// template and not a spawned copy, and see is the object given to the AI as SeeSound.
struct Chaser {
    ash::SceneObject* root{};
    ashgrove::EnemyAI* ai{};
    ash::NavAgent* agent{};
    ash::anim::AnimationPlayer* anim{};
    ashgrove::EnemyEye* eye{};
    ashgrove::Hit* hit{};
    ash::SceneObject *ragdoll{}, *see{};
    std::vector<ash::SceneObject*> texts;
};

// mark is the object given as HearObject, trap and trapNM are inactive templates, and hitVolume is
// the child that carries hitElectric.
struct Vorna {
    ash::SceneObject* root{};
    ashgrove::EnemyAIVorna* ai{};
    ash::NavAgent* agent{};
    ash::anim::AnimationPlayer* anim{};
    ashgrove::EnemyEyeVorna* eye{};
    ash::SceneObject *mark{}, *roar{}, *trap{}, *trapNM{}, *hitVolume{};
};

struct Arena : coretest::Bench {
    ash::SceneObject *player{}, *head{}, *gcObj{};
    ashgrove::FirstPersonController* fps{};
    ashgrove::GameController* gc{};
    // A member is constructed after the base class, so the capture starts once Bench has installed
    // the engine and the game, and can hold messages from the arena's own set-up onwards.
    ash::log::Capture log;

    explicit Arena(std::map<std::string, int> ints = {}) {
        // The shared engine set-up leaves navigation out, so it is installed here before any
        // NavAgent is added.
        ash::nav::install(rt);
        ash::Registry::global().add<StandInDoor>("TestStandInDoor");
        for (auto& [k, v] : ints) rt.prefs().setInt(k, v);
        ash::Scene& s = scene();
        auto& floor = s.create("Floor");
        floor.setStatic(true);
        // The box is 0.5 thick and its centre is at -0.25, so its top face lies at y 0 and heights
        // in the tests count from there. It reaches from -20 to 20 in x and z.
        floor.transform().setPosition({0, -0.25f, 0});
        floor.addComponent<ash::BoxShape>().size = {40, 0.5f, 40};
        player = &s.create("Player");
        player->setTag("Player");
        player->setLayer(8);
        auto& cap = player->addComponent<ash::CapsuleShape>();
        // A height of 1.8 round a centre at 0.9 spans 0 to 1.8, so the player's origin is at the
        // feet and y 0 means standing on the floor.
        cap.center = {0, 0.9f, 0};
        cap.height = 1.8f;
        cap.radius = 0.3f;
        fps = &player->addComponent<ashgrove::FirstPersonController>();
        head = &s.create("Head", player);
        head->transform().setLocalPosition({0, 1.6f, 0});
        auto& cam = head->addComponent<ash::render::Camera>();
        cam.isMain = true;
        cam.aspect = 16.0f / 9;
        fps->canControl = false;
        gcObj = &s.create("GameController");
        gc = &gcObj->addComponent<ashgrove::GameController>();
        gc->setEnabled(false);  // its regeneration and death are not under test here
        gc->Player = player;
        // Passes with control still off, so the first updates of the player and camera are over
        // before enemies are added.
        frames(1);
        fps->canControl = true;  // what the catches test; it moves nothing without input
    }

    // Sets the position outright, so walls on the way do not stop the player. The yaw is in
    // degrees.
    void placePlayer(Vec3 at, float yaw = 0) {
        player->transform().setPositionAndRotation(at, ash::eulerDegrees({0, yaw, 0}));
    }
    // Has no shape, so it marks a place without blocking a body or a ray.
    ash::SceneObject& point(const std::string& name, Vec3 at) {
        auto& o = scene().create(name);
        o.transform().setPosition(at);
        return o;
    }
    // The position is the centre of the box, so a wall 2 high needs y 1 to stand on the floor.
    // Layer 9 is in the masks of both kinds of enemy; a wall on layer 10, for example, is in none
    // of them and would not count as an obstacle to their rays.
    ash::SceneObject& wall(Vec3 at, Vec3 size, int layer = 9) {
        auto& o = scene().create("Wall");
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<ash::BoxShape>().size = size;
        return o;
    }
    // A door across the way at `at`: a solid leaf tagged `tag` with the stand-in door component.
    StandInDoor& door(Vec3 at, const std::string& tag, bool locked) {
        // The leaf is 1.2 wide along x and 0.1 thick, so it bars a way that runs along z. As it is
        // 2.2 high and placed by its centre, y 1.1 rests it on the floor.
        auto& o = scene().create("Door");
        o.setTag(tag);
        o.setLayer(9);
        o.transform().setPosition(at);
        o.addComponent<ash::BoxShape>().size = {1.2f, 2.2f, 0.1f};
        auto& d = o.addComponent<StandInDoor>();
        d.isLocked = locked;
        return d;
    }
    static std::shared_ptr<ash::anim::AnimationClip> stillClip(const std::string& name, float length,
                                                              const char* event = nullptr, float at = 0) {
        // No motion is added, only a length and perhaps one event, since the tests need the timing
        // and not the pose. With a null event, at is ignored.
        auto c = std::make_shared<ash::anim::AnimationClip>(name, length, ash::anim::WrapMode::Loop);
        if (event) c->addEvent(at, event);
        return c;
    }

    // An enemy's root on the enemy layer at `at`: a solid capsule and a wider trigger round it.
    ash::SceneObject& body(const std::string& name, Vec3 at, float triggerRadius) {
        auto& root = scene().create(name);
        root.setLayer(11);
        root.transform().setPosition(at);
        auto& col = root.addComponent<ash::CapsuleShape>();
        col.center = {0, 1, 0};
        col.radius = 0.3f;
        // The trigger has to be wider than the solid radius of 0.3 to notice anything before
        // contact. The chaser passes 0.45, which leaves a margin of 0.15.
        auto& trig = root.addComponent<ash::CapsuleShape>();
        trig.center = {0, 1, 0};
        trig.radius = triggerRadius;
        trig.isTrigger = true;
        return root;
    }

    // A chaser at `at` patrolling `navs`, coming back at `spawn`.
    Chaser chaser(Vec3 at, std::vector<Vec3> navs, std::vector<Vec3> spawn = {{10, 0, 10}}) {
        ash::Scene& s = scene();
        Chaser c;
        ash::Scene::Batch batch(s);
        c.root = &body("Mom", at, 0.45f);
        c.agent = &c.root->addComponent<ash::NavAgent>();
        // With an acceleration of 20 the agent reaches a speed of 2 in a tenth of a second, so
        // travel times stay close to distance divided by speed.
        c.agent->speed = 2;
        c.agent->acceleration = 20;
        // Shorter than the AttackDistance of 1.2 set below, so the agent does not halt before the
        // player is within reach.
        c.agent->stoppingDistance = 0.5f;
        // From here on this local name hides the body() method, so the root has to be made above.
        auto& body = s.create("Body", c.root);
        c.anim = &body.addComponent<ash::anim::AnimationPlayer>();
        for (const char* n : {"Walk", "Idle", "Shock"}) c.anim->addClip(stillClip(n, 1));
        // The event lies half way through the clip, 0.45 of 0.9 seconds, so a test can tell the
        // start of an attack from the moment of the event.
        c.anim->addClip(stillClip("Attack", 0.9f, "Beat", 0.45f));
        c.hit = &body.addComponent<ashgrove::Hit>();
        auto& overlay = s.create("HitUI");
        overlay.setActive(false);
        c.hit->HitUI = &overlay;
        auto& eyeObj = s.create("Eye", c.root);
        // 0.35 forward puts the eye just in front of the solid capsule, whose radius is 0.3.
        eyeObj.transform().setLocalPosition({0, 1.7f, 0.35f});
        auto& eyeCam = eyeObj.addComponent<ash::render::Camera>();
        eyeCam.aspect = 1.5f;
        eyeCam.fieldOfView = 75;
        // EnemyEye gets this camera for its view settings. It is disabled so that it does not take
        // part as a working camera beside the player's.
        eyeCam.setEnabled(false);
        auto& ray = s.create("DoorRay", c.root);
        ray.transform().setLocalPosition({0, 1, 0.3f});
        auto& tmpl = s.create("MomRagdoll");
        tmpl.addComponent<ash::BoxShape>().size = {0.4f, 0.2f, 1.6f};
        tmpl.addComponent<ash::PhysicsBody>();
        // Kept inactive so that the template does not fall or collide while it waits to be used.
        tmpl.setActive(false);
        c.ragdoll = &tmpl;
        auto& see = s.create("ChaseCue");
        see.setActive(false);
        c.see = &see;
        for (int i = 0; i < 4; ++i) {
            auto& t = s.create("Text" + std::to_string(i + 1));
            t.setActive(false);
            c.texts.push_back(&t);
        }
        c.ai = &c.root->addComponent<ashgrove::EnemyAI>();
        auto& ai = *c.ai;
        ai.SeeSound = &see;
        ai.Text.assign(c.texts.begin(), c.texts.end());
        ai.yellowRay = &ray;
        ai.Ragdoll = &tmpl;
        // The root's own transform serves as the ragdoll's place, so it follows the enemy wherever
        // it walks.
        ai.RagdollSP = &c.root->transform();
        ai.Player = &player->transform();
        for (std::size_t i = 0; i < navs.size(); ++i)
            ai.Navs.push_back(&point("Nav" + std::to_string(i), navs[i]).transform());
        for (std::size_t i = 0; i < spawn.size(); ++i)
            ai.Spawn.push_back(&point("Spawn" + std::to_string(i), spawn[i]).transform());
        // The order of navs is kept: for two points A and B, Nav0 is at A, Nav1 is at B and Target
        // starts as Nav0. An empty list leaves Target null.
        ai.Target = ai.Navs.empty() ? nullptr : ai.Navs[0];
        ai.Agent = c.agent;
        ai.AttackDistance = 1.2f;
        ai.AnimHolder = c.anim;
        ai.myLayer = ash::LayerMask::of(9);
        c.eye = &c.root->addComponent<ashgrove::EnemyEye>();
        // Layers 8 and 9 let a ray meet the player as well as walls and doors, so the nearer one
        // decides. The enemy's own layer 11 is left out so that its capsule cannot block its view.
        c.eye->layerMask = ash::LayerMask::of(0) | ash::LayerMask::of(8) | ash::LayerMask::of(9);
        c.eye->myTransform = &eyeObj.transform();
        // Sight is aimed at the head, 1.6 up, from an eye at 1.7. A low wall therefore does not
        // hide a standing player.
        c.eye->target = &head->transform();
        c.eye->cam = &eyeCam;
        c.eye->enemy = c.root;
        return c;
    }

    // Unlike chaser(), this gives no spawn point by default, so a test that relies on one has to
    // pass it.
    Vorna vorna(Vec3 at, std::vector<Vec3> navs, std::vector<Vec3> spawn = {}) {
        ash::Scene& s = scene();
        Vorna v;
        ash::Scene::Batch batch(s);
        v.root = &body("VornaParent", at, 0.6f);
        v.root->addComponent<ash::audio::AudioSource>();
        v.agent = &v.root->addComponent<ash::NavAgent>();
        v.agent->speed = 2.2f;
        v.agent->acceleration = 20;
        v.agent->stoppingDistance = 0.4f;
        auto& body = s.create("Body", v.root);
        v.anim = &body.addComponent<ash::anim::AnimationPlayer>();
        // Keep the spelling: this idle clip is in lower case while the chaser's is written Idle.
        for (const char* n : {"Walk", "idle", "Look", "Hit", "Shock"}) v.anim->addClip(stillClip(n, 1));
        body.addComponent<ash::audio::AudioSource>();
        auto& eyeObj = s.create("Eye", v.root);
        eyeObj.transform().setLocalPosition({0, 1.8f, 0.2f});
        auto& ray = s.create("Ray", v.root);
        ray.transform().setLocalPosition({0, 1, 0.3f});
        auto& trapSp = s.create("TrapSpot", v.root);
        trapSp.transform().setLocalPosition({0, 0, -0.6f});
        v.mark = &s.create("HearObject");
        // Parked on the corner of the floor, about 28 units from the middle, so it does not lie
        // near the action until something moves it.
        v.mark->transform().setPosition({20, 0, 20});
        v.roar = &s.create("Roar");
        v.roar->setActive(false);
        // Makes an inactive object with the trap tag. The scene holds it, so the returned pointer
        // stays good after the lambda has ended.
        auto trapTemplate = [&](const char* name) {
            auto& t = s.create(name);
            t.setTag("beartrap");
            t.setActive(false);
            return &t;
        };
        v.trap = trapTemplate("BearTrap");
        v.trapNM = trapTemplate("BearTrapNM");
        v.ai = &v.root->addComponent<ashgrove::EnemyAIVorna>();
        auto& ai = *v.ai;
        // Has to name one of the clips added above.
        ai.arrowHitName = "Shock";
        // The three sounds last 1.5, 1 and 2 seconds, so they can be told apart by how long they
        // play.
        ai.Jumpscare = tone(1.5f);
        ai.Hit = tone(1);
        ai.LookTransform = &eyeObj.transform();
        ai.Ragdoll = trapTemplate("VornaRagdoll");
        // The helper has just tagged it as a bear trap, and the ragdoll must not be taken for one.
        ai.Ragdoll->setTag("Untagged");
        ai.RagdollSP = &v.root->transform();
        ai.BearTrapSP = &trapSp.transform();
        ai.BearTrap = v.trap;
        ai.BearTrapNM = v.trapNM;
        ai.HearObject = &v.mark->transform();
        ai.Player = &player->transform();
        // With a single entry, whichever way a voice is picked gives the same clip.
        ai.VornaVoice = {tone(2)};
        for (std::size_t i = 0; i < navs.size(); ++i) ai.Nav.push_back(&point("VNav" + std::to_string(i), navs[i]).transform());
        for (std::size_t i = 0; i < spawn.size(); ++i)
            ai.Spawn.push_back(&point("VSpawn" + std::to_string(i), spawn[i]).transform());
        ai.Target = ai.Nav.empty() ? nullptr : ai.Nav[0];
        ai.Anim = v.anim;
        ai.Agent = v.agent;
        ai.Layer = ash::LayerMask::of(9);
        ai.Ray = &ray.transform();
        v.eye = &v.root->addComponent<ashgrove::EnemyEyeVorna>();
        v.eye->target = &head->transform();
        v.eye->myTransform = &eyeObj.transform();
        // Holds walls and doors but not the player's layer 8, unlike the chaser's mask, so a ray
        // using it passes through the player.
        v.eye->ObstacleMask = ash::LayerMask::of(9);
        v.eye->Roar = v.roar;
        v.eye->vorna = v.ai;
        v.eye->viewAngle = 100;
        // This trigger's radius of 0.4 lies between the solid 0.3 and the root's trigger of 0.6.
        // hitElectric sits on this child and is given the AI, which is on the root.
        auto& hv = s.create("HitVolume", v.root);
        hv.setLayer(11);
        auto& hvc = hv.addComponent<ash::CapsuleShape>();
        hvc.center = {0, 1.2f, 0};
        hvc.radius = 0.4f;
        hvc.isTrigger = true;
        hv.addComponent<ashgrove::hitElectric>().vorna = v.ai;
        v.hitVolume = &hv;
        return v;
    }

    // A beam stand-in: a trigger volume tagged "electricshoot" at `at`, switched on and off.
    ash::SceneObject& beam(Vec3 at, const char* tag = "electricshoot") {
        auto& o = scene().create("Beam");
        o.setTag(tag);
        o.transform().setPosition(at);
        auto& b = o.addComponent<ash::BoxShape>();
        b.size = {0.3f, 0.3f, 0.3f};
        b.isTrigger = true;
        // Starts off, so a test can place it over an enemy first and choose the moment it begins
        // to act. Passing another tag gives a volume of the same shape that is not marked as a
        // beam.
        o.setActive(false);
        return o;
    }
    // A clip of `seconds` of quiet sound, so a source that plays it stays playing that long.
    static std::shared_ptr<ash::audio::AudioClip> tone(float seconds) {
        // One channel at 22050 frames a second, so 1.5 seconds take 33075 samples. They all have
        // the same small value.
        return ash::audio::AudioClip::fromSamples("tone", 1, 22050, std::vector<std::int16_t>(std::size_t(22050 * seconds), 500));
    }
    // Runs frames until `done` or `seconds` of game time; the game time it took, or -1.
    float until(const std::function<bool()>& done, float seconds, float dt = 1.0f / 60) {
        // The condition is tested before each frame, so one that already holds returns 0 and runs
        // nothing. With seconds 1 and dt 0.25, four frames run at most.
        float t = 0;
        while (t < seconds) {
            if (done()) return t;
            rt.frame(dt);
            t += dt;
        }
        // Catches a condition that came true in the very last frame, which the loop no longer
        // tests.
        return done() ? t : -1;
    }
    void run(float seconds, float dt = 1.0f / 60) {
        // Runs whole frames until the time is reached, so it can go past it: 1 second with a dt of
        // 0.3 takes four frames, or 1.2 seconds.
        for (float t = 0; t < seconds; t += dt) rt.frame(dt);
    }
};

}  // namespace enemytest
