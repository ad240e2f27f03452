#include "Scripts/ChangeMusicNightmare.h"

#include "Scripts/PrefKeys.h"

#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioSource.h>

namespace ashgrove {

void ChangeMusicNightmare::describe(ash::TypeBuilder<ChangeMusicNightmare>& t) {
    t.field("Normal", &ChangeMusicNightmare::Normal)
        .field("Nightmare", &ChangeMusicNightmare::Nightmare)
        .field("Menu", &ChangeMusicNightmare::Menu)
        .field("Played", &ChangeMusicNightmare::Played)
        .field("Played2", &ChangeMusicNightmare::Played2);
}

void ChangeMusicNightmare::onStart() {
    source = getComponent<ash::audio::AudioSource>();
    apply();
}

void ChangeMusicNightmare::onFrame() { apply(); }

void ChangeMusicNightmare::apply() {
    if (!Menu || !prefs().hasKey(PrefKeys::Nightmare.key)) return;
    auto* s = source.get();
    if (!s) {
        reportMissing("AudioSource", "is missing on the object; no music plays");
        return;
    }
    if (PrefKeys::Nightmare.on(prefs())) {
        s->setClip(Nightmare);  // the same clip again changes nothing
        if (!Played) {
            Played = true;
            Played2 = false;
            s->play();
        }
    } else {
        s->setClip(Normal);
        if (!Played2) {
            Played2 = true;
            Played = false;
            s->play();
        }
    }
}

}  // namespace ashgrove
