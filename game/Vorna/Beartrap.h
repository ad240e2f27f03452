#pragma once
// A bear trap laid by the main antagonist. The player works free by holding F (or the on-screen
// trap button) while looking at the trap that holds them; the gauge shows the progress. Once
// free, the trap is disarmed; it goes away two minutes after it was laid.
#include <ash/core/Core.h>

namespace ash {
class Image;
}

namespace ashgrove {

class FirstPersonController;

class Beartrap : public ash::Behaviour {
    ASH_COMPONENT(Beartrap, ash::Behaviour)
public:
    static constexpr float kFreeRate = 0.225f;  // progress per second of trying: 4.4 s to 0.99
    static constexpr float kFreeAt = 0.99f;
    static constexpr float kLifetime = 120;     // seconds from laying to removal
    static constexpr float kRetry = 1;          // a removal put off while the trap holds the player

    ash::Ref<ash::Image> TrapButton;  // the image of "RemoveTrap"
    ash::Ref<ash::Image> FillImage;   // the image of "BearTrapHealth"
    float health = 0;                 // progress of working free, 0..1

    // This trap is the one the player is caught in.
    bool holdsPlayer() const;

protected:
    void onCreate() override;
    void onFrame() override;
    void onDestroying() override;

private:
    // Looks up the shared screen objects it has not found yet (they are found only while active:
    // a trap laid while the screen is hidden finds them later). Reports what is still missing.
    void findScreen(bool report);
    void DestroyTrap();
    FirstPersonController* player() const;
    bool isLookedAt() const;
    void release(FirstPersonController& fps);
};

}  // namespace ashgrove
