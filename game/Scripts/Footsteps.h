#pragma once
// The player's footsteps: the head-bob clip calls Step() at each dip of the head, and a step
// sound of the floor under the player plays on this object's audio source. The floor is told by
// its material (carpet, tiles or concrete; anything else sounds like wooden boards).
#include <ash/audio/AudioClip.h>
#include <ash/core/Core.h>

#include <memory>
#include <string>
#include <vector>

namespace ash::audio {
class AudioSource;
}

namespace ashgrove {

class Footsteps : public ash::Behaviour {
    ASH_COMPONENT(Footsteps, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> Player;  // whose feet; the floor is found below it
    std::vector<std::shared_ptr<ash::audio::AudioClip>> Wood, Carpet, Tile;
    ash::LayerMask Floor = ash::LayerMask::all();  // what a step can land on
    float volume = 0.35f;

    void Step();
    // The surface under the player: "carpet", "tile" or "wood"; "" when nothing is below.
    std::string surface();

private:
    ash::audio::AudioSource* source();
};

}  // namespace ashgrove
