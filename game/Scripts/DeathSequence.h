#pragma once
// What the player sees of their own death: the view lifts off the falling body to look down on
// it (DeathCamera, on the limp body's camera), and only once the fall has been seen does the
// death screen come up over it (DeathScreen, on the game controller's GameOver object, which is
// shown at the death for the whole wait).
#include <ash/core/Core.h>
#include <ash/core/Layers.h>

namespace ash {
class Image;
class Text;
}

namespace ashgrove {

class DeathScreen : public ash::Behaviour {
    ASH_COMPONENT(DeathScreen, ash::Behaviour)
public:
    ash::Ref<ash::Image> Backdrop;
    ash::Ref<ash::Text> Caption;
    float delay = 2.5f;          // seconds of the fall before the screen starts to come up
    float fadeTime = 1.5f;
    float backdropAlpha = 0.8f;  // the body stays dimly in sight behind the words

    // 0 while the fall plays, rising to 1 once the screen is fully up.
    float shown() const;

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    void apply();
    float elapsed_ = 0;
    float captionAlpha_ = 1;
    bool captured_ = false;
};

class DeathCamera : public ash::Behaviour {
    ASH_COMPONENT(DeathCamera, ash::Behaviour)
public:
    ash::Ref<ash::Transform> Body;  // what the view turns to and follows
    float delay = 0.4f;             // from the eyes first: the drop itself
    float pullTime = 2.2f;          // then up and back over this long
    float height = 1.8f;            // above the body's middle
    float back = 1.4f;              // behind where the player was facing
    float clearance = 0.25f;        // kept from walls and furniture
    ash::LayerMask wallLayers = ash::Layers::defaultCastMask();

    // Where the camera goes for a body at `body`, the player having faced `facing` (horizontal),
    // pulled in short of anything on wallLayers.
    ash::Vec3 restingPlace(ash::Vec3 body, ash::Vec3 facing) const;

protected:
    void onEnabled() override;
    void onAfterFrame() override;

private:
    bool started_ = false;
    float elapsed_ = 0;
    ash::Vec3 startPos_{0};
    ash::Quat startRot_{1, 0, 0, 0};
    ash::Vec3 facing_{0, 0, 1};
};

}  // namespace ashgrove
