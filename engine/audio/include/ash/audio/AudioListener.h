#pragma once
// The ears of the scene: 3D sources are heard from this object's position and facing.
// The game puts one on the main camera; with several, the one enabled last is used, and
// with none the listener stands at the origin facing +Z.
#include <ash/core/Component.h>
#include <ash/core/Membership.h>

namespace ash::audio {

class AudioSystem;

class AudioListener final : public Component {
    ASH_COMPONENT(AudioListener, Component)
public:
    ~AudioListener() override;

protected:
    void onEnabled() override;

private:
    friend class AudioSystem;
    Membership<AudioSystem> system_{*this};
};

}  // namespace ash::audio
