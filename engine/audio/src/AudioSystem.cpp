/*
 * Keeps the joined sources and listeners and drives the sound backend for them. In each Present
 * phase update() takes the listener's position, advances the clock of every playing source, wraps
 * or ends it, and sends gain, pitch and direction to its voice. A voice is created by the first
 * start() and kept until the source is removed. Play state lives in the source, so it moves on
 * even without a voice.
 */
#include "Backend.h"

#include <ash/audio/AudioListener.h>
#include <ash/audio/AudioSource.h>
#include <ash/audio/AudioSystem.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ash::audio {

AudioSystem::AudioSystem(Runtime& rt, const AudioOptions& options) : RuntimeService(rt) {
    if (options.backend != BackendChoice::Silent) {
        std::string error;
        backend_ = makeOpenALBackend(options.device, error);
        if (!backend_) {
            auto text = fmt::format("Audio: {}; running muted", error);
            // A missing device is an error only when OpenAL was asked for explicitly.
            if (options.backend == BackendChoice::OpenAL) log::error(text);
            else log::info(text);
        }
    }
    // From here on backend_ is never null, so the other methods use it unchecked.
    if (!backend_) backend_ = makeSilentBackend();
    backendName_ = backend_->name();
}

AudioSystem::~AudioSystem() {
    // Sources and listeners may outlive the service (the scene goes after it): cut them loose.
    for (auto* s : sources_) {
        s->system_.release();
        // Voice numbers mean nothing once the backend that gave them is gone.
        s->voice_ = -1;
    }
    for (auto* l : listeners_) l->system_.release();
    backend_.reset();
}

bool AudioSystem::silent() const { return backend_->silent(); }

void AudioSystem::run(Phase phase, float) {
    // Real time: sounds go on while the game is paused with a time scale of 0.
    if (phase == Phase::Present) update(runtime().time().unscaledDelta());
}

AudioSystem::Ears AudioSystem::ears() const {
    Ears e;
    if (AudioListener* l = listener()) {
        const Transform& t = l->transform();
        e.position = t.position();
        e.inverse = glm::inverse(t.rotation());
    }
    return e;
}

namespace {

// With distances 1 to 11, a source at 6 gives 0.5 when linear and 1/6 otherwise. Past the maximum
// the linear curve stays at 0, the other at lo/hi. Equal limits give 1 in linear mode, which
// avoids dividing by zero.
float rollOff(const AudioSource& s, float distance) {
    const float lo = s.minDistance(), hi = s.maxDistance();
    const float d = std::clamp(distance, lo, hi);
    if (s.rollOff() == RollOff::Linear) return hi > lo ? 1.0f - (d - lo) / (hi - lo) : 1.0f;
    return lo / d;
}

}  // namespace

void AudioSystem::send(AudioSource& s, const Ears& e, bool restart) {
    VoiceParams p;
    const float blend = s.spatialBlend();
    float attenuation = 1;
    // An unblended source skips all this and keeps the zero direction, which means centred.
    if (blend > 0) {
        Vec3 rel = e.inverse * (s.transform().position() - e.position);  // x right, y up, z forward
        float d = glm::length(rel);
        attenuation = rollOff(s, d);
        // On top of the listener there is no direction to normalise, so the sound stays centred.
        if (d > 1e-4f) {
            // The device's axes have -Z ahead; blend the direction from straight ahead.
            Vec3 dir = Vec3(rel.x, rel.y, -rel.z) / d;
            // A source to the right at blend 0.5 mixes to (0.5, 0, -0.5), which is 45 degrees
            // right after normalising.
            Vec3 mixed = glm::mix(Vec3(0, 0, -1), dir, blend);
            float m = glm::length(mixed);
            // Directly behind at blend 0.5 the two directions cancel to zero; centre it instead of
            // dividing.
            p.direction = m > 1e-4f ? mixed / m : Vec3(0);
        }
    }
    // Blend 0.5 with attenuation 0.2 gives 0.5 + 0.1 = 0.6, then scaled by volume and bus.
    p.gain = s.volume() * ((1 - blend) + blend * attenuation) * Mixer::gain(s.bus);
    p.pitch = s.pitch();
    p.loop = s.loop();
    s.gain_ = p.gain;
    // gain_ is already recorded, so a source without a voice still reports its level.
    if (s.voice_ < 0) return;
    if (restart) backend_->start(s.voice_, s.clip_, p);
    else backend_->update(s.voice_, p);
}

void AudioSystem::update(float dt) {
    // Written as a negation so that NaN is caught too. A step of 0 still sends the current
    // parameters.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    const Ears e = ears();
    backend_->beginBatch();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& s = *sources_[i];
        if (!s.playing_) continue;
        if (!s.fresh_) {
            const float length = s.clip_ ? s.clip_->length() : 0.0f;
            s.time_ += dt * s.pitch();
            if (s.time_ >= length) {
                if (s.loop_ && length > 0) {
                    // A 2 s loop at 2.3 s goes on from 0.3 s; fmod also copes with a step longer
                    // than several rounds. A missing or empty clip has length 0 and ends even when
                    // looping.
                    s.time_ = std::fmod(s.time_, length);
                } else {
                    s.playing_ = false;
                    s.time_ = 0;
                    if (s.voice_ >= 0) backend_->stop(s.voice_);
                    continue;
                }
            }
        }
        s.fresh_ = false;
        send(s, e, false);
    }
    backend_->endBatch();
}

void AudioSystem::add(AudioSource& s) {
    // A source listed twice would have its clock advanced twice per update.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::remove(AudioSource& s) {
    auto it = std::find(sources_.begin(), sources_.end(), &s);
    if (it == sources_.end()) return;
    if (s.voice_ >= 0) backend_->destroyVoice(s.voice_);
    s.voice_ = -1;
    sources_.erase(it);
}

void AudioSystem::start(AudioSource& s) {
    // A source that got no voice (-1) tries again on its next start.
    if (s.voice_ < 0) s.voice_ = backend_->createVoice();
    send(s, ears(), true);
}

void AudioSystem::stopVoice(AudioSource& s) {
    if (s.voice_ >= 0) backend_->stop(s.voice_);
}

void AudioSystem::addListener(AudioListener& l) {
    removeListener(l);
    listeners_.push_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
}

}  // namespace ash::audio
