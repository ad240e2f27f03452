/*
 * Extends the house for tests of picking up and using things. The constructor installs navigation,
 * builds the house, then adds TakeController and TakeItems with their icons, texts, sounds and
 * hints. A test makes an object with thing(), brings it before the eye with look() and acts on it
 * with pressE(). The object in view is remembered in looked, so that the next look() or lookAway()
 * can move it off again. Each move is followed by frames, because the ray finds nothing new until
 * physics has stepped.
 */
#pragma once
// The core's small house plus what the items need: the interaction controller with its
// counters and messages, the tool pick-up with its hints, and helpers to put an object in front
// of the player's eye and to press keys.
#include "CoreFixture.h"
#include "Scripts/ElectricGunShoot.h"
#include "Scripts/ExtraLocksController.h"
#include "Scripts/OpenCloseDoors.h"
#include "Scripts/TakeController.h"
#include "Scripts/TakeItems.h"

#include <ash/anim/AnimationClip.h>
#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioSource.h>
#include <ash/nav/Nav.h>
#include <ash/physics/BoxShape.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/ui/Button.h>
#include <ash/ui/Text.h>

#include <map>
#include <string>
#include <vector>

namespace itemstest {

// The same step that Bench uses by default in frames() and tap().
constexpr float kDt = 1.0f / 60;

struct Items : coretest::House {
    ashgrove::TakeController* take{};
    ashgrove::TakeItems* takeItems{};
    ash::SceneObject *needMasterKey{}, *bookF{}, *findExit{}, *keyIcon{}, *bookIcon{}, *mapOn{}, *mapOff{},
        *mapHand{}, *dropPoint{};
    ash::Text *keyText{}, *bookText{};
    std::map<std::string, ash::SceneObject*> hints;

    explicit Items(std::map<std::string, int> ints = {}) : coretest::House(ints, false, false) {
        // The base was told not to build, so navigation is in place before the first object of the
        // house is created.
        ash::nav::install(rt);
        build();
        ash::Scene& s = scene();
        ash::Scene::Batch batch(s);
        gc->OneKeyUsedText = &hidden("OneKeyUsedText");
        // A child of the eye, so it keeps 0.6 in front of the view and 0.3 below it however the
        // eye moves.
        dropPoint = &s.create("DropPoint", eye);
        dropPoint->transform().setLocalPosition({0, -0.3f, 0.6f});
        drop->DropSP = &dropPoint->transform();
        auto& takeObj = s.create("TakeController");
        take = &takeObj.addComponent<ashgrove::TakeController>();
        needMasterKey = &hidden("NeedMasterKey");
        bookF = &hidden("BookF");
        findExit = &hidden("FindExit");
        keyIcon = &hidden("KeyTexture");
        bookIcon = &hidden("BookTexture");
        mapHand = &hidden("MapHand");
        mapOn = &hidden("MapOn");
        mapOn->addComponent<ash::Button>();
        mapOff = &hidden("MapOff");
        mapOff->addComponent<ash::Button>();
        keyText = &s.create("KeyText").addComponent<ash::Text>();
        bookText = &s.create("BookText").addComponent<ash::Text>();
        take->NeedMasterKey = needMasterKey;
        take->BookF = bookF;
        take->FindExit = findExit;
        take->KeyTexture = keyIcon;
        take->BookTexture = bookIcon;
        take->MapHand = mapHand;
        take->MapOn = mapOn;
        take->MapOff = mapOff;
        take->KeyText = keyText;
        take->BookText = bookText;
        take->TakeKey = &takeObj.addComponent<ash::audio::AudioSource>();
        take->TakeBook = &s.create("BookSound").addComponent<ash::audio::AudioSource>();
        for (auto* src : {take->TakeKey.get(), take->TakeBook.get()}) {
            // Nothing plays by itself, so a playing source means that a pick-up started it. The
            // clip lasts about 0.27 seconds: 3000 samples at 11025 a second.
            src->setPlayOnEnable(false);
            src->setClip(ash::audio::AudioClip::fromSamples("pick", 1, 11025, std::vector<std::int16_t>(3000, 50)));
        }
        takeItems = &takeObj.addComponent<ashgrove::TakeItems>();
        takeItems->Drop = drop;
        // The map is keyed by the TakeItems field names. The objects get a Hint suffix because the
        // counters above are already called KeyText and BookText.
        for (const char* n : {"BookText", "KeyText", "ElectricGunText", "MasterKeyText", "CrowbarText"})
            hints[n] = &hidden(std::string(n) + "Hint");
        takeItems->BookText = hints["BookText"];
        takeItems->KeyText = hints["KeyText"];
        takeItems->ElectricGunText = hints["ElectricGunText"];
        takeItems->MasterKeyText = hints["MasterKeyText"];
        takeItems->CrowbarText = hints["CrowbarText"];
    }

    // Starts inactive, so a test can see when the game shows it.
    ash::SceneObject& hidden(const std::string& name) {
        auto& o = scene().create(name);
        o.setActive(false);
        return o;
    }

    // A small box far from the eye; look() brings it in front.
    ash::SceneObject& thing(const std::string& name, const std::string& tag, bool body = false) {
        auto& o = scene().create(name);
        o.setTag(tag);
        // Each further object in the scene shifts x by 3, so boxes 0.3 wide do not overlap. With
        // 50 objects, x is 190.
        o.transform().setPosition({40 + 3 * float(scene().objects().size()), 1.6f, 40});
        o.addComponent<ash::BoxShape>().size = ash::Vec3(0.3f);
        if (body) {
            auto& rb = o.addComponent<ash::PhysicsBody>();
            // Kinematic and without gravity, so the object stays at eye height during the frames
            // look() runs.
            rb.isKinematic = true;
            rb.useGravity = false;
        }
        return o;
    }
    // Tested before each use, since a picked-up object may be gone by the next look.
    ash::Ref<ash::SceneObject> looked;
    void look(ash::SceneObject& o) {
        if (looked && looked.get() != &o) looked->transform().setPosition({-40, 1.6f, -40});
        // The offset runs along the world's z axis and not along the view, so it fits an eye that
        // has not been turned. From (0, 1.6, 0) the object lands at (0, 1.6, 1.5).
        o.transform().setPosition(eye->transform().position() + ash::Vec3(0, 0, 1.5f));
        looked = &o;
        frames(3);  // the physics world sees it from the next fixed step; the ray from the frame after
    }
    void lookAway() {
        if (looked) looked->transform().setPosition({-40, 1.6f, -40});
        looked = nullptr;
        frames(3);
    }
    // E goes down in the next frame (the controller raises the interaction event there).
    void pressE() {
        tap(ash::Key::E);
        // The frame in which the release arrives, so a following pressE() counts as a new press.
        frames(1);
    }
};

}  // namespace itemstest
