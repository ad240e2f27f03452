#pragma once
// The ears of the scene: 3D sources are heard from this object's position and facing.
// The game puts one on the main camera; with several, the one enabled last is used, and
// with none the listener stands at the origin facing +Z.
#include <ash/core/Component.h>

namespace ash::audio {

class AudioSystem;

class AudioListener final : public Component {
    ASH_COMPONENT(AudioListener, Component)
public:
    ~AudioListener() override;

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onDestroying() override;

private:
    friend class AudioSystem;
    void detach();
    AudioSystem* system_ = nullptr;
};

}  // namespace ash::audio
