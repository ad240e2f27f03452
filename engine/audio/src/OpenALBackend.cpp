#include "Backend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace ash::audio {

namespace {

class OpenALBackend final : public Backend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        bind();
        // The engine computes roll-off and spatial blend itself; the device only pans.
        alDistanceModel(AL_NONE);
        deferred_ = alIsExtensionPresent("AL_SOFT_deferred_updates") == AL_TRUE;
        const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        std::string specifier = n ? n : "";
        name_ = specifier.empty() || specifier == "OpenAL Soft" ? "OpenAL Soft" : fmt::format("OpenAL Soft ({})", specifier);
    }

    ~OpenALBackend() override {
        bind();
        for (auto& v : voices_)
            if (v.used) {
                alSourceStop(v.source);
                alDeleteSources(1, &v.source);
            }
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return name_; }
    bool silent() const override { return false; }

    int createVoice() override {
        bind();
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return -1;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            if (!voices_[i].used) {
                voices_[i] = Voice{s};
                return static_cast<int>(i);
            }
        }
        voices_.push_back(Voice{s});
        return static_cast<int>(voices_.size()) - 1;
    }

    void destroyVoice(int v) override {
        Voice* voice = get(v);
        if (!voice) return;
        bind();
        alSourceStop(voice->source);
        alDeleteSources(1, &voice->source);
        *voice = Voice{};
    }

    void start(int v, const std::shared_ptr<AudioClip>& clip, const VoiceParams& p) override {
        Voice* voice = get(v);
        if (!voice || !clip) return;
        bind();
        ALuint buf = bufferFor(clip);
        voice = get(v);  // bufferFor may have touched voices
        alSourceStop(voice->source);
        if (voice->buffer != buf) {
            alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buf));
            voice->buffer = buf;
        }
        voice->sent = false;
        push(*voice, p);
        if (buf) alSourcePlay(voice->source);
    }

    void stop(int v) override {
        Voice* voice = get(v);
        if (!voice) return;
        bind();
        alSourceStop(voice->source);
    }

    void update(int v, const VoiceParams& p) override {
        Voice* voice = get(v);
        if (!voice) return;
        bind();
        push(*voice, p);
    }

    void beginBatch() override {
        bind();
        if (deferred_) alDeferUpdatesSOFT();
    }
    void endBatch() override {
        if (deferred_) alProcessUpdatesSOFT();
    }

private:
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
        bool used = true;
        bool sent = false;
        VoiceParams last;
        Voice() : used(false) {}
        explicit Voice(ALuint s) : source(s) {}
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        ALuint id = 0;
    };

    void bind() {
        // Several runtimes (tests) may each own a device; the active one must be current.
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    Voice* get(int v) {
        if (v < 0 || v >= static_cast<int>(voices_.size()) || !voices_[static_cast<std::size_t>(v)].used) return nullptr;
        return &voices_[static_cast<std::size_t>(v)];
    }

    static bool near(float a, float b) { return std::fabs(a - b) <= 1e-4f; }

    // Sends only what changed: each call is a trip through the mixer's lock.
    void push(Voice& v, const VoiceParams& p) {
        if (!v.sent || !near(v.last.gain, p.gain)) alSourcef(v.source, AL_GAIN, p.gain);
        if (!v.sent || !near(v.last.pitch, p.pitch)) alSourcef(v.source, AL_PITCH, p.pitch);
        if (!v.sent || glm::any(glm::greaterThan(glm::abs(v.last.direction - p.direction), Vec3(1e-4f))))
            alSource3f(v.source, AL_POSITION, p.direction.x, p.direction.y, p.direction.z);
        if (!v.sent || v.last.loop != p.loop) alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        v.last = p;
        v.sent = true;
    }

    ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
        sweep();
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.id;
        if (clip->samples.empty()) return 0;
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(id, format, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, id};
        return id;
    }

    // Frees the buffers of clips nobody holds any more.
    void sweep() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (!it->second.clip.expired()) {
                ++it;
                continue;
            }
            for (auto& v : voices_) {
                if (v.used && v.buffer == it->second.id) {
                    alSourceStop(v.source);
                    alSourcei(v.source, AL_BUFFER, 0);
                    v.buffer = 0;
                }
            }
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool deferred_ = false;
    std::string name_;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

std::unique_ptr<Backend> makeOpenALBackend(const std::string& device, std::string& error) {
    ALCdevice* d = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!d) {
        error = device.empty() ? "no sound device could be opened" : fmt::format("sound device '{}' could not be opened", device);
        // What a player can check; OpenAL Soft reads ALSOFT_DRIVERS to pick its output.
        error += " (check that a sound server such as PipeWire or PulseAudio runs and that the device is not muted or"
                 " busy; ALSOFT_DRIVERS=alsa or =pulse picks OpenAL's output)";
        return nullptr;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c) {
        alcCloseDevice(d);
        error = "the sound device gave no context";
        return nullptr;
    }
    ALCcontext* previous = alcGetCurrentContext();
    if (!alcMakeContextCurrent(c)) {
        alcMakeContextCurrent(previous);
        alcDestroyContext(c);
        alcCloseDevice(d);
        error = "the sound device's context could not be made current";
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(d, c);
}

}  // namespace ash::audio
