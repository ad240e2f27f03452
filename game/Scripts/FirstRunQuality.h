#pragma once
// The first start's quality pick: with no stored quality level the house's first seconds are
// measured (ash::render::QualityProbe over the runner's frame times) and the level that holds
// the frame budget is stored, with the automatic render scale. Frames that nobody timed (a
// headless run) never finish it, so nothing is stored there.
#include <ash/prefs/Prefs.h>
#include <ash/render/QualityProbe.h>

#include <cstdint>

namespace ashgrove {

class FirstRunQuality {
public:
    FirstRunQuality();
    ~FirstRunQuality();
    FirstRunQuality(const FirstRunQuality&) = delete;
    FirstRunQuality& operator=(const FirstRunQuality&) = delete;
    // Once a game frame; true when the pick is made and stored, or the player chose a level
    // meanwhile (which then stays).
    bool step(ash::Prefs& store);

private:
    int settingAfter(const ash::Prefs& store) const;

    ash::render::QualityProbe probe_;
    std::uint64_t seen_;
    int setting_;  // the render scale setting in force before (the probe measures at full scale)
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace ashgrove
