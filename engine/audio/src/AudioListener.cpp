/*
 * Ties a listener component to the runtime's audio system: it joins when enabled, if that service
 * exists, and leaves at the latest on destruction.
 */
#include <ash/audio/AudioListener.h>
#include <ash/audio/AudioSystem.h>
#include <ash/core/Runtime.h>

namespace ash::audio {

AudioListener::~AudioListener() { system_.leave(); }

void AudioListener::describe(TypeBuilder<AudioListener>&) {}

void AudioListener::onEnabled() {
    if (AudioSystem* sys = runtime().findService<AudioSystem>())
        system_.join<&AudioSystem::addListener, &AudioSystem::removeListener>(*sys, *this);
}

}  // namespace ash::audio
