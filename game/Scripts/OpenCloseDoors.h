#pragma once
// An ordinary door: the player opens and closes it with the interact key; a locked one takes a
// door key. The enemies open it through OpenDoor(). Each movement locks the player out for the
// length of its clip. The door also keeps its navigation door (if any) in step: locked is out
// of every path, closed makes agents wait at it, open lets them through.
#include <ash/core/Core.h>

#include <memory>
#include <string>

namespace ash {
class NavDoor;
namespace anim {
class AnimationPlayer;
}
namespace audio {
class AudioSource;
struct AudioClip;
}  // namespace audio
}  // namespace ash

namespace ashgrove {

class OpenCloseDoors : public ash::Behaviour {
    ASH_COMPONENT(OpenCloseDoors, ash::Behaviour)
public:
    std::shared_ptr<ash::audio::AudioClip> Open, Close, Locked;
    std::string OpenName, CloseName, LockedName;
    bool isClosed = true;
    bool isLocked = false;
    bool canInteract = true;

    void OpenDoor();
    void CloseDoor();
    void LockedDoor();

protected:
    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;
    void onAfterFrame() override;

private:
    void Interact();
    void ResetInteract();
    void move(const std::string& clipName, const char* clipField, const std::shared_ptr<ash::audio::AudioClip>& sound,
              const char* soundField);
    void syncNavigation();

    ash::Ref<ash::audio::AudioSource> Source;
    ash::Ref<ash::anim::AnimationPlayer> animHolder;
    std::string myTag;
};

}  // namespace ashgrove
