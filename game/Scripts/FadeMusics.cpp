/*
 * Compares the chase state with two latch flags each frame, switches on the track that is now
 * wanted, then moves both volumes in opposite directions by the same step. onStart sets the
 * volumes for a calm beginning, and chasing supplies the state that onFrame works from. The
 * sources are looked up again each frame, and a missing one drops out of the fade.
 */
#include "Scripts/FadeMusics.h"

#include "Scripts/EnemyAI.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/audio/AudioSource.h>
#include <ash/time/Time.h>

namespace ashgrove {

void FadeMusics::describe(ash::TypeBuilder<FadeMusics>& t) {
    t.field("huntingMusic", &FadeMusics::huntingMusic)
        .field("normalMusic", &FadeMusics::normalMusic)
        .field("normalMusicParent", &FadeMusics::normalMusicParent)
        .field("Mom", &FadeMusics::Mom)
        .field("Baby", &FadeMusics::Baby)
        .field("Vorna", &FadeMusics::Vorna)
        .state("loaded", &FadeMusics::loaded)
        .state("loaded2", &FadeMusics::loaded2);
}

namespace {
ash::audio::AudioSource* sourceOf(const ash::Ref<ash::SceneObject>& o) {
    return o ? o->getComponent<ash::audio::AudioSource>() : nullptr;
}
}  // namespace

bool FadeMusics::chasing() const {
    // An enemy switched off for the run keeps its flag false.
    return (Mom && Mom->SeePlayer) || (Baby && Baby->SeePlayer) || (Vorna && Vorna->SeePlayer);
}

void FadeMusics::onStart() {
    if (auto* s = sourceOf(huntingMusic))
        s->setVolume(0);
    else
        reportMissing("huntingMusic", "has no audio source; there is no chase music");
    if (auto* s = sourceOf(normalMusic))
        s->setVolume(1);
    else
        reportMissing("normalMusic", "has no audio source; there is no background music");
}

void FadeMusics::onFrame() {
    auto* hunt = sourceOf(huntingMusic);
    auto* calm = sourceOf(normalMusic);
    const float step = kFadeRate * time().delta();
    const bool chase = chasing();
    // The flags let each branch run once per change of state. Both start false, so a calm first
    // frame takes the second branch and switches the background music on.
    if (chase && !loaded) {
        if (huntingMusic) huntingMusic->setActive(true);
        loaded = true;
        loaded2 = false;
    } else if (!chase && !loaded2) {
        if (normalMusicParent) normalMusicParent->setActive(true);
        loaded = false;
        loaded2 = true;
    }
    // Each track goes on from its current volume, so a short chase turns round without a jump: 1 s
    // after full calm the chase track is at 0.3 and the background at 0.7, and both head back from
    // there.
    auto fade = [&](ash::audio::AudioSource* s, bool up) {
        if (!s) return;
        const float v = s->volume();
        if (up && v < 1) s->setVolume(v + step);
        if (!up && v > 0) s->setVolume(v - step);
    };
    fade(hunt, chase);
    fade(calm, !chase);
    // Volumes stop at 0, so the faded-out track is switched off there rather than playing
    // silently; the next change of state switches it on again.
    if (chase && calm && calm->volume() <= 0 && normalMusicParent) normalMusicParent->setActive(false);
    if (!chase && hunt && hunt->volume() <= 0 && huntingMusic && loaded2 && huntingMusic->activeSelf()) huntingMusic->setActive(false);
}

}  // namespace ashgrove
