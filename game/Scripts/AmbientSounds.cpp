#include "Scripts/AmbientSounds.h"

#include <ash/audio/AudioSource.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ashgrove {

void AmbientSounds::describe(ash::TypeBuilder<AmbientSounds>& t) {
    t.field("Player", &AmbientSounds::Player)
        .field("Clips", &AmbientSounds::Clips)
        .field("minGap", &AmbientSounds::minGap)
        .field("maxGap", &AmbientSounds::maxGap)
        .field("minDistance", &AmbientSounds::minDistance)
        .field("maxDistance", &AmbientSounds::maxDistance)
        .field("volume", &AmbientSounds::volume)
        .state("untilNext", &AmbientSounds::untilNext_);
}

void AmbientSounds::onStart() { untilNext_ = random().range(minGap, std::max(minGap, maxGap)); }

void AmbientSounds::onFrame() {
    untilNext_ -= time().delta();
    if (untilNext_ > 0) return;
    untilNext_ = random().range(minGap, std::max(minGap, maxGap));
    ash::SceneObject* near = Player.get();
    if (!near) {
        reportMissing("Player", "is not set; the house stays silent");
        return;
    }
    playOne(*near);
}

void AmbientSounds::playOne(ash::SceneObject& near) {
    if (Clips.empty()) return;
    auto* src = getComponent<ash::audio::AudioSource>();
    if (!src) {
        reportMissing("AudioSource", "is not on the object; the house stays silent");
        return;
    }
    // Another clip than the last one when there is a choice: the same knock twice sounds canned.
    int pick = random().range(0, int(Clips.size()));
    if (Clips.size() > 1 && pick == last_) pick = (pick + 1) % int(Clips.size());
    last_ = pick;
    const float angle = random().range(0.0f, 2 * std::numbers::pi_v<float>);
    const float dist = random().range(minDistance, std::max(minDistance, maxDistance));
    const ash::Vec3 at = near.transform().position() + ash::Vec3(std::cos(angle), 0, std::sin(angle)) * dist;
    transform().setPosition(at);
    src->setClip(Clips[std::size_t(pick)]);
    src->setVolume(volume);
    src->play();
}

}  // namespace ashgrove
