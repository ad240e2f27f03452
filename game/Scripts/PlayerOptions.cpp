#include "Scripts/PlayerOptions.h"

#include "Scripts/KeyBindings.h"
#include "Scripts/Languages.h"
#include "Scripts/PrefKeys.h"

#include <ash/audio/Mixer.h>
#include <ash/i18n/Translation.h>
#include <ash/render/Display.h>

#include <algorithm>
#include <cmath>

namespace ashgrove::PlayerOptions {

void apply(ash::Runtime& rt) {
    const ash::Prefs& p = rt.prefs();
    using ash::audio::Mixer;
    Mixer::setMaster(PrefKeys::MasterVolume.read(p));
    Mixer::setBus(ash::audio::AudioBus::Music, PrefKeys::MusicVolume.read(p));
    Mixer::setBus(ash::audio::AudioBus::Effects, PrefKeys::EffectsVolume.read(p));
    ash::render::Display::setBrightness(PrefKeys::Brightness.read(p));
    rt.input().setKeyMap(KeyBindings::keyMap(p));
    rt.input().setPadMap(PadBindings::padMap(p));
    // Working free of a trap (F) and recharging at a power point (E) are the held actions.
    rt.input().setToggledKeys(PrefKeys::ToggleHold.on(p) ? std::set<ash::Key>{ash::Key::F, ash::Key::E}
                                                          : std::set<ash::Key>{});
    Languages::apply(rt);
}

ash::MouseButton fireButton(const ash::Prefs& p) {
    const int v = PrefKeys::MouseFire.read(p);
    return v == 1 ? ash::MouseButton::Right : v == 2 ? ash::MouseButton::Middle : ash::MouseButton::Left;
}

const char* mouseButtonName(ash::MouseButton b) {
    using ash::i18n::mark;
    switch (b) {
        case ash::MouseButton::Right: return mark("right mouse button");
        case ash::MouseButton::Middle: return mark("middle mouse button");
        default: return mark("left mouse button");
    }
}

bool fieldOfView(const ash::Prefs& p, float& degrees) {
    if (!p.hasKey(PrefKeys::FieldOfView.key)) return false;
    const float v = PrefKeys::FieldOfView.read(p);
    degrees = std::isfinite(v) ? std::clamp(v, kMinFov, kMaxFov) : PrefKeys::FieldOfView.fallback;
    return true;
}

}  // namespace ashgrove::PlayerOptions
