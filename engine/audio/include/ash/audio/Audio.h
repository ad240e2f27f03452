#pragma once
// The audio module: clips, sources, the listener and the device service.
#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioListener.h>
#include <ash/audio/AudioSource.h>
#include <ash/audio/AudioSystem.h>

namespace ash {
class Runtime;
}

namespace ash::audio {
// Registers AudioSource and AudioListener, the "AudioClip" loader (.wav, .ogg) and the audio
// service. The backend is chosen automatically; $ASHGROVE_AUDIO = "silent" or "openal" forces
// one. Safe to call again (the first service stays).
void install(Runtime& rt);
void install(Runtime& rt, const AudioOptions& options);
}  // namespace ash::audio
