#pragma once
// The narrow face of a sound device. Voices are numbered by the backend; the engine keeps
// every source's clock itself, so a backend only renders.
#include <ash/audio/AudioClip.h>
#include <ash/core/Math.h>

#include <memory>
#include <string>

namespace ash::audio {

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    Vec3 direction{0};  // listener space, the device's axes (right, up, back); zero: centred
    bool loop = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string name() const = 0;
    virtual bool silent() const = 0;
    virtual int createVoice() = 0;  // -1 when the device has no voice left
    virtual void destroyVoice(int voice) = 0;
    // Plays the clip on the voice from its start.
    virtual void start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) = 0;
    virtual void stop(int voice) = 0;
    virtual void update(int voice, const VoiceParams& p) = 0;
    // Changes between these reach the mixer together.
    virtual void beginBatch() {}
    virtual void endBatch() {}
};

// Renders nothing; every call succeeds.
std::unique_ptr<Backend> makeSilentBackend();
// nullptr with `error` set when no device opens.
std::unique_ptr<Backend> makeOpenALBackend(const std::string& device, std::string& error);

}  // namespace ash::audio
