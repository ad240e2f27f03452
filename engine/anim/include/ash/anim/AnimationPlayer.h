#pragma once
// An animation player holds named clips and plays, cross-fades and stops them on its object
// and the object's descendants. Players advance in the scene's animation step, in scaled time.
#include <ash/anim/AnimationClip.h>
#include <ash/core/Component.h>
#include <ash/core/Membership.h>
#include <ash/core/Transform.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash::anim {

class AnimationSystem;

class AnimationPlayer final : public Component {
    ASH_COMPONENT(AnimationPlayer, Component)
public:
    static constexpr float kDefaultFade = 0.25f;  // seconds, the cross-fade length when none is given
    static constexpr int kMaxPassesPerStep = 64;   // loop passes whose events one step may fire

    AnimationPlayer();
    ~AnimationPlayer() override;

    // Editor-set fields.
    std::vector<std::shared_ptr<AnimationClip>> clips;  // called by each clip's own name
    std::string defaultClip;        // played when enabled if playAutomatically; empty: none
    bool playAutomatically = true;

    // Adds a clip, replacing one of the same name.
    void addClip(std::shared_ptr<AnimationClip> clip);
    bool hasClip(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;

    // Starts the clip at once from its start (its end when its speed is negative), at full
    // weight, and stops every other clip. An unknown name does nothing; false then.
    bool play(std::string_view name);
    // Fades the clip in and every other playing clip out over `fade` seconds. A clip that is
    // already playing keeps its time, so calling this every frame is fine. With nothing else
    // playing the clip starts at full weight.
    bool crossFade(std::string_view name, float fade = kDefaultFade);
    void stop();
    void stop(std::string_view name);
    void playDefault();  // plays defaultClip, if set

    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    // Per-clip speed, kept across plays; negative plays backwards. 1 for unknown names.
    float speed(std::string_view name) const;
    void setSpeed(std::string_view name, float speed);
    float clipLength(std::string_view name) const;  // seconds; 0 for unknown names
    float time(std::string_view name) const;        // the clip's present time in seconds
    void setTime(std::string_view name, float t);
    float weight(std::string_view name) const;      // present blend weight, 0..1
    // The clip with the highest target weight among those playing, or "".
    const std::string& current() const { return current_; }

    // Engine side: advance by dt seconds, write the pose, fire events.
    void advance(float dt);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class AnimationSystem;
    struct State;
    struct Binding;

    State* find(std::string_view name);
    const State* find(std::string_view name) const;
    void sync() const;  // rebuilds the states when the clips list has changed
    void resolve(State& s);
    int bindingFor(const Curve& c);
    void startState(State& s);
    void collectEvents(State& s, double from, double to);
    void applyPose();
    void fireEvents();
    void updateCurrent();
    void missing(std::string_view name) const;

    mutable std::vector<State> states_;
    mutable std::vector<const AnimationClip*> syncedClips_;
    std::vector<Binding> bindings_;
    std::vector<std::string> pendingEvents_;
    mutable std::vector<std::string> reported_;  // names already logged as missing
    std::string current_;
    Membership<AnimationSystem> system_{*this};
    std::uint64_t steppedIn_ = 0;  // the system's step that last advanced it
};

}  // namespace ash::anim
