#pragma once
// A door-like object that opens once on interaction and then stays open and unusable.
#include <ash/core/Core.h>

#include <memory>
#include <string>

namespace ash {
namespace anim {
class AnimationPlayer;
}
namespace audio {
class AudioSource;
struct AudioClip;
}  // namespace audio
}  // namespace ash

namespace ashgrove {

class EnterDoor : public ash::Behaviour {
    ASH_COMPONENT(EnterDoor, ash::Behaviour)
public:
    std::shared_ptr<ash::audio::AudioClip> Open;
    std::string OpenName;
    bool isClosed = true;     // whether the first interaction opens it; never changed here
    bool canInteract = true;  // cleared by the first interaction, for good

protected:
    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void Interact();
    ash::Ref<ash::audio::AudioSource> Source;
    ash::Ref<ash::anim::AnimationPlayer> animHolder;
};

}  // namespace ashgrove
