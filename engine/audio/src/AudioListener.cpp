#include <ash/audio/AudioListener.h>
#include <ash/audio/AudioSystem.h>
#include <ash/core/Runtime.h>

namespace ash::audio {

AudioListener::~AudioListener() { detach(); }

void AudioListener::describe(TypeBuilder<AudioListener>&) {}

void AudioListener::onEnabled() {
    if (system_) return;
    system_ = runtime().findService<AudioSystem>();
    if (system_) system_->addListener(*this);
}

void AudioListener::onDisabled() { detach(); }
void AudioListener::onDestroying() { detach(); }

void AudioListener::detach() {
    if (system_) system_->removeListener(*this);
    system_ = nullptr;
}

}  // namespace ash::audio
