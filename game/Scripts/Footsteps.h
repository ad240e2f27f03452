#pragma once
// Footsteps: a clip calls Step() at each footfall (the player's head-bob at each dip of the
// head, an enemy's walk as each foot lands), and a step sound of the floor under `Player` plays
// on `Source`. The floor is told by its material (carpet, tiles or concrete; anything else
// sounds like wooden boards).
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
    // Where the steps play; unset: the first audio source on this object (an enemy's body
    // keeps its other sounds on its own sources).
    ash::Ref<ash::audio::AudioSource> Source;

    void Step();
    // The surface under the player: "carpet", "tile" or "wood"; "" when nothing is below.
    std::string surface();

private:
    ash::audio::AudioSource* source();
};

}  // namespace ashgrove
