#pragma once
// The house's own noises: now and then one of its clips (a knock, a creak, a ticking pipe) plays
// somewhere near the player, never in the same place twice, through this object's audio source.
// It moves its object to the spot, so the source should be positional. Game time drives it: a
// paused game is quiet.
#include <ash/audio/AudioClip.h>
#include <ash/core/Core.h>

#include <memory>
#include <vector>

namespace ash::audio {
class AudioSource;
}

namespace ashgrove {

class AmbientSounds : public ash::Behaviour {
    ASH_COMPONENT(AmbientSounds, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> Player;  // around whom the house makes its noises
    std::vector<std::shared_ptr<ash::audio::AudioClip>> Clips;
    float minGap = 20, maxGap = 60;          // seconds between two sounds
    float minDistance = 3, maxDistance = 9;  // how far from the player, on the flat
    float volume = 0.5f;

    float untilNext() const { return untilNext_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    void playOne(ash::SceneObject& near);
    float untilNext_ = 0;
    int last_ = -1;
};

}  // namespace ashgrove
