#pragma once
// On the player's viewpoint: whether the player is looking at the apparition. Its own position
// is where the sight line starts and the distance is measured from.
#include <ash/core/Core.h>

namespace ash::audio {
class AudioSource;
}

namespace ashgrove {

class LookThaelis : public ash::Behaviour {
    ASH_COMPONENT(LookThaelis, ash::Behaviour)
public:
    static constexpr float kRayDistance = 20;

    ash::Ref<ash::SceneObject> Thaelis;
    ash::LayerMask Layer{};  // must hold her collider's layer and the walls that hide her
    ash::Ref<ash::audio::AudioSource> audioSource;
    ash::Ref<ash::SceneObject> objectToActivate;
    float fadeSpeed = 1;
    float decH = 31;

    // True while she is nearer than 20 m, the first thing the line to her hits is her own
    // object, and her pivot is inside the main camera's view (0..1 both ways, not behind).
    // A pure query: asked afresh by every caller.
    bool isLooking() const;

private:
    float targetVolume = 0;
    float currentVolume = 0;
    float rayDistance = kRayDistance;
};

}  // namespace ashgrove
