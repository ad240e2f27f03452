#include "Scripts/FirstRunQuality.h"

#include "Scripts/PrefKeys.h"

#include <ash/log/Log.h>
#include <ash/render/Quality.h>
#include <ash/render/RenderScale.h>

#include <fmt/format.h>

namespace ashgrove {

using ash::render::Quality;
using ash::render::RenderScale;

FirstRunQuality::FirstRunQuality()
    : probe_(RenderScale::budgetMs(), Quality::kDefault, Quality::count()),
      seen_(RenderScale::framesReported()),
      setting_(RenderScale::setting()) {}

FirstRunQuality::~FirstRunQuality() {
    // Left before the pick (the scene went): the full scale it measured at goes with it.
    if (started_ && !finished_) RenderScale::setSetting(setting_);
}

// The render scale setting to go back to: one the player stored meanwhile, or the one before.
int FirstRunQuality::settingAfter(const ash::Prefs& store) const {
    return store.hasKey(PrefKeys::RenderScale.key) ? PrefKeys::RenderScale.read(store) : setting_;
}

bool FirstRunQuality::step(ash::Prefs& store) {
    if (finished_) return true;
    if (store.hasKey(PrefKeys::Quality.key)) {
        // The player chose a level meanwhile: theirs stays, nothing is picked.
        if (started_) RenderScale::setSetting(settingAfter(store));
        finished_ = true;
        return true;
    }
    if (RenderScale::framesReported() == seen_) return false;
    seen_ = RenderScale::framesReported();
    if (!started_) {
        // The first timed frame: from here the frames are measured at full scale.
        started_ = true;
        setting_ = RenderScale::setting();
        Quality::set(probe_.level(), true);
        RenderScale::setSetting(100);
        return false;
    }
    if (probe_.frame(RenderScale::lastFrameMs())) Quality::set(probe_.level(), true);
    if (!probe_.done()) return false;
    Quality::set(probe_.pickedLevel(), true);
    RenderScale::setSetting(settingAfter(store));
    finished_ = true;
    PrefKeys::Quality.write(store, probe_.pickedLevel());
    // A scale the player chose stays; otherwise the automatic one is what held the budget.
    if (!store.hasKey(PrefKeys::RenderScale.key)) PrefKeys::RenderScale.write(store, 0);
    store.save();
    const float t = probe_.measured()[std::size_t(probe_.pickedLevel())];
    ash::log::info(fmt::format("first run: quality level {} ({:.1f} ms a frame at full scale against {:.1f}), "
                               "automatic render scale from about {} %",
                               probe_.pickedLevel(), t, RenderScale::budgetMs(), probe_.predictedScale()));
    return true;
}

}  // namespace ashgrove
