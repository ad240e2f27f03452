/*
 * Holds a sound emitter's settings and play state, and passes play and stop requests to the audio
 * system it joined when enabled. play() sets the clock to zero; AudioSystem then advances it, ends
 * the sound and writes the result back into the private fields here. The described fields point
 * straight at the members and so bypass the setters, which is why the getters clamp again on
 * reading.
 */
#include <ash/audio/AudioSource.h>
#include <ash/audio/AudioSystem.h>
#include <ash/core/Runtime.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ash::audio {

namespace {
// NaN and infinity become 0 here, because std::clamp alone would let NaN through into the gain.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
constexpr float kMinPitch = 0.05f, kMaxPitch = 4.0f, kMinDistance = 0.01f;
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() { system_.leave(); }

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnEnable", &AudioSource::playOnEnable_)
        .field("spatialBlend", &AudioSource::spatialBlend_)
        .field("minDistance", &AudioSource::minDistance_)
        .field("maxDistance", &AudioSource::maxDistance_)
        .field("rollOff", &AudioSource::rollOff_)
        .field("bus", &AudioSource::bus)
        .field("caption", &AudioSource::caption)
        .state("playing", &AudioSource::playing_)
        .state("time", &AudioSource::time_)
        .state("gain", &AudioSource::gain_)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    // Stopped while the old clip is still set; the new clip does not start by itself.
    stop();
    clip_ = std::move(c);
}

void AudioSource::play() {
    // A request that cannot be met is dropped, not remembered for later. Calling this while
    // already playing restarts the clip from its beginning.
    if (!clip_ || !isLive() || !system_) return;
    playing_ = true;
    time_ = 0;
    // Tells the next AudioSystem::update() not to add its frame time, so the clock does not run
    // ahead of a sound that has just begun.
    fresh_ = true;
    system_->start(*this);
    std::string text = caption.empty() ? Mixer::clipCaption(clip_->name) : caption;
    // Short clips still get a readable caption: a 0.3 s clip posts 1 s.
    if (!text.empty()) Mixer::postCaption({std::move(text), std::max(clip_->length(), 1.0f)});
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    fresh_ = false;
    if (system_) system_->stopVoice(*this);
}

float AudioSource::volume() const { return clamp01(volume_); }
void AudioSource::setVolume(float v) { volume_ = clamp01(v); }
// The lower limit keeps the clock in AudioSystem::update() moving forward: a stored pitch of 0 or
// -2 reads as 0.05.
float AudioSource::pitch() const { return std::isfinite(pitch_) ? std::clamp(pitch_, kMinPitch, kMaxPitch) : 1.0f; }
void AudioSource::setPitch(float p) { pitch_ = std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }
float AudioSource::spatialBlend() const { return clamp01(spatialBlend_); }
void AudioSource::setSpatialBlend(float b) { spatialBlend_ = clamp01(b); }
float AudioSource::minDistance() const { return std::isfinite(minDistance_) ? std::max(minDistance_, kMinDistance) : 1.0f; }
float AudioSource::maxDistance() const {
    float d = std::isfinite(maxDistance_) ? maxDistance_ : 500.0f;
    // Never below minDistance(), which the clamp in the roll-off needs: with a minimum of 10 and a
    // stored maximum of 4 this gives 10.
    return std::max(d, minDistance());
}
void AudioSource::setMinDistance(float d) { minDistance_ = std::isfinite(d) ? std::max(d, kMinDistance) : 1.0f; }
void AudioSource::setMaxDistance(float d) { maxDistance_ = std::isfinite(d) ? std::max(d, kMinDistance) : 500.0f; }

void AudioSource::onEnabled() {
    if (!system_) {
        AudioSystem* sys = runtime().findService<AudioSystem>();
        if (!sys) {
            // Logged once per source, however often it is enabled again.
            if (!warned_)
                log::error(fmt::format("AudioSource on '{}': audio is not installed; it stays silent", object().name()));
            warned_ = true;
            return;
        }
        system_.join<&AudioSystem::add, &AudioSystem::remove>(*sys, *this);
    }
    // Must follow the join, since play() gives up without a system.
    if (playOnEnable_ && clip_) play();
}

// Leaving the audio system (which frees the voice) follows the disable step.
void AudioSource::onDisabled() { stop(); }

}  // namespace ash::audio
