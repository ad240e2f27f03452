#pragma once
// The menu's music in both modes: the matching clip starts once per change of the nightmare
// toggle. With Menu off it does nothing (the house plays its own music).
#include <ash/core/Core.h>

#include <memory>

namespace ash::audio {
struct AudioClip;
class AudioSource;
}  // namespace ash::audio

namespace ashgrove {

class ChangeMusicNightmare : public ash::Behaviour {
    ASH_COMPONENT(ChangeMusicNightmare, ash::Behaviour)
public:
    std::shared_ptr<ash::audio::AudioClip> Normal;
    std::shared_ptr<ash::audio::AudioClip> Nightmare;
    bool Menu = false;
    bool Played = false;   // the nightmare clip was started
    bool Played2 = false;  // the normal clip was started

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply();
    ash::Ref<ash::audio::AudioSource> source;
};

}  // namespace ashgrove
