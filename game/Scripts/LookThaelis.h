#pragma once
// On the player's viewpoint: whether the player is looking at the apparition. Its own position
// is where the sight line starts and the distance is measured from. While the player looks at
// her, health drains, her sound fades in and an object is shown; looking away after that sends
// her home.
#include <ash/core/Core.h>

namespace ash::audio {
class AudioSource;
}
namespace ash::render {
class Camera;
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

    float currentVolumeNow() const { return currentVolume; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    float targetVolume = 0;
    float currentVolume = 0;
    float rayDistance = kRayDistance;
    // The main camera, found again only when it stops being the live main one (asked up to three
    // times a frame; a search goes through every component of the scene).
    mutable ash::Ref<ash::render::Camera> mainCamera_;
};

}  // namespace ashgrove
