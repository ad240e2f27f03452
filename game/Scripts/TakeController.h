#pragma once
// The player's interaction controller for what is collected rather than carried: door keys and
// books (counted), the map (taken once, then shown or hidden), the exit door and the power
// points where the electric gun recharges. Keeps the on-screen counters and icons up to date.
#include <ash/core/Core.h>

namespace ash {
class Text;
namespace audio {
class AudioSource;
}
}  // namespace ash

namespace ashgrove {

class ElectricGunShoot;

class TakeController : public ash::Behaviour {
    ASH_COMPONENT(TakeController, ash::Behaviour)
public:
    static constexpr int kBooksToEscape = 8;       // the exit wants exactly this many
    static constexpr float kRechargeRate = 0.4f;   // energy per second at a power point
    static constexpr const char* kEndScene = "TrappScen";

    // One count for the whole game; a new house scene starts both at 0.
    static int KeyCount;
    static int BookCount;

    ash::Ref<ash::SceneObject> NeedMasterKey;
    ash::Ref<ElectricGunShoot> Gun;
    ash::Ref<ash::audio::AudioSource> TakeBook;
    ash::Ref<ash::audio::AudioSource> TakeKey;
    ash::Ref<ash::Text> KeyText;
    ash::Ref<ash::Text> BookText;
    bool isMapOn = false;
    ash::Ref<ash::SceneObject> MapOff;
    ash::Ref<ash::SceneObject> MapOn;
    ash::Ref<ash::SceneObject> MapHand;
    ash::Ref<ash::SceneObject> BookF;
    ash::Ref<ash::SceneObject> FindExit;
    ash::Ref<ash::SceneObject> KeyTexture;
    ash::Ref<ash::SceneObject> BookTexture;

    void UseMap() { isMapOn = !isMapOn; }
    void TakeElectric();
    bool hasTakenMap() const { return isTakedMap; }

protected:
    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onAfterFrame() override;

private:
    void Interact();
    void exitDoor();
    void show(const ash::Ref<ash::SceneObject>& message, const char* field);
    bool isTakedMap = false;
};

}  // namespace ashgrove
