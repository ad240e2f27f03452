#include "Scripts/LookThaelis.h"

#include <ash/audio/AudioSource.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Camera.h>
#include <ash/time/Time.h>

#include "Scripts/DifficultyTable.h"
#include "Scripts/EnemyAIThaelis.h"
#include "Scripts/GameController.h"

namespace ashgrove {

void LookThaelis::describe(ash::TypeBuilder<LookThaelis>& t) {
    t.field("Thaelis", &LookThaelis::Thaelis)
        .field("Layer", &LookThaelis::Layer)
        .field("audioSource", &LookThaelis::audioSource)
        .field("objectToActivate", &LookThaelis::objectToActivate)
        .field("fadeSpeed", &LookThaelis::fadeSpeed)
        .field("decH", &LookThaelis::decH)
        .state("targetVolume", &LookThaelis::targetVolume)
        .state("currentVolume", &LookThaelis::currentVolume);
}

bool LookThaelis::isLooking() const {
    ash::SceneObject* her = Thaelis.get();
    if (!her) return false;
    const ash::Vec3 from = transform().position();
    const ash::Vec3 to = her->transform().position();

    // Exactly 20 m is too far.
    if (!(glm::distance(from, to) < rayDistance)) return false;

    // Only her pivot counts, inside the main camera's view and not behind it (tested first: it
    // is cheap, and the line below is then cast only while she may be in view).
    ash::render::Camera* cam = mainCamera_.get();
    if (!cam || !cam->isLive() || !cam->isMain) {
        cam = ash::render::Camera::main(scene());
        mainCamera_ = cam;
    }
    if (!cam) return false;
    if (!cam->inView(to)) return false;

    // The first thing on the line must be her own object (a wall, a door or one of her child
    // colliders fails). An inactive apparition has no live collider, so it is never seen.
    auto hit = scene().service<ash::PhysicsWorld>().linecast(from, to, Layer);
    return hit && hit->object == her;
}

void LookThaelis::onStart() {
    const int diff = houseDifficulty();
    decH = byDifficulty<float>(diff, {15.5f, 25, 30, 37.5f});
    if (!audioSource) audioSource = object().getComponent<ash::audio::AudioSource>();
    if (objectToActivate) objectToActivate->setActive(false);
}

void LookThaelis::onFrame() {
    const float dt = time().delta();
    if (isLooking()) {
        targetVolume = 1;
        if (GameController::Instance) GameController::Instance->Health -= decH * dt;
        if (objectToActivate && !objectToActivate->activeSelf()) objectToActivate->setActive(true);
    } else {
        targetVolume = 0;
        if (objectToActivate && objectToActivate->activeSelf()) {
            objectToActivate->setActive(false);
            auto* her = Thaelis ? Thaelis->getComponent<EnemyAIThaelis>() : nullptr;
            if (her)
                her->TeleportAgain();
            else
                reportMissing("Thaelis", "carries no EnemyAIThaelis; she is not sent home");
        }
    }
    currentVolume = ash::moveTowards(currentVolume, targetVolume, fadeSpeed * dt);
    if (!audioSource) {
        reportMissing("audioSource", "is not set and none is on this object; she is silent");
        return;
    }
    audioSource->setVolume(currentVolume);
    if (targetVolume > 0 && !audioSource->isPlaying())
        audioSource->play();
    else if (targetVolume == 0 && audioSource->isPlaying())
        audioSource->stop();
}

}  // namespace ashgrove
