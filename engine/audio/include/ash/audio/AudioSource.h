#pragma once
// An audio source plays one clip at its object's position. Its clock runs in real (unscaled)
// time with every backend, so is-playing ends when the clip would have ended even where no
// sound device exists, and sounds go on while the game is paused with a time scale of 0.
#include <ash/audio/AudioClip.h>
#include <ash/audio/Mixer.h>
#include <ash/core/Component.h>
#include <ash/core/Membership.h>

#include <memory>
#include <string>

namespace ash::audio {

class AudioSystem;

// How a fully 3D source fades with distance beyond minDistance, down to maxDistance.
// Inverse: minDistance / distance. Linear: 1 at minDistance to 0 at maxDistance.
enum class RollOff { Inverse, Linear };

class AudioSource final : public Component {
    ASH_COMPONENT(AudioSource, Component)
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source; the same clip again changes nothing.
    void setClip(std::shared_ptr<AudioClip> c);

    // Plays the clip from its start (again from the start when already playing). Does nothing
    // without a clip or while the source is not enabled on an active object.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds into the clip

    // 0..1; values outside are clamped, so a volume never reads below 0.
    float volume() const;
    void setVolume(float v);
    // Playback rate, 0.05..4 (1: as recorded); it also speeds up the clock.
    float pitch() const;
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    bool playOnEnable() const { return playOnEnable_; }
    void setPlayOnEnable(bool on) { playOnEnable_ = on; }
    // 0: plain 2D (no panning, no roll-off) .. 1: fully 3D.
    float spatialBlend() const;
    void setSpatialBlend(float b);
    float minDistance() const;
    float maxDistance() const;
    void setMinDistance(float d);
    void setMaxDistance(float d);
    RollOff rollOff() const { return rollOff_; }
    void setRollOff(RollOff r) { rollOff_ = r; }

    // Which volume setting besides the master one scales it.
    AudioBus bus = AudioBus::Effects;
    // Shown as a subtitle each time it starts (empty: a sound that needs none).
    std::string caption;

    // The gain sent to the device in the last update: volume with roll-off and spatial blend.
    float effectiveGain() const { return gain_; }

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class AudioSystem;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnEnable_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    RollOff rollOff_ = RollOff::Inverse;

    bool playing_ = false;
    float time_ = 0;
    float gain_ = 0;
    bool fresh_ = false;  // started since the last update: its clock starts with the next one
    bool warned_ = false;
    int voice_ = -1;
    Membership<AudioSystem> system_{*this};
};

}  // namespace ash::audio

ASH_ENUM_NAMES(ash::audio::RollOff, "Inverse", "Linear");
