/*
 * Plays clips on an object by blending them into shared bindings. The public clip list is turned
 * into one state per clip name, and playing or cross-fading only sets times, weights and fade
 * rates on those states. Starting a clip resolves its curves to bindings, which states refer to by
 * index, so clips that drive the same target meet in one accumulator. A step moves fades and
 * times, collects the events passed, writes the pose, halts finished clips and fires events last,
 * so handlers find the states settled. A pointer to a state holds only until the clip list changes
 * and the states are rebuilt.
 */
#include <ash/anim/AnimationPlayer.h>
#include <ash/anim/AnimationSystem.h>
#include <ash/core/Behaviour.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ash::anim {

namespace {
constexpr double kTinyLength = 1e-6;  // shorter clips are treated as a single pose at 0
}

// Playback state of one clip. It shares ownership of the clip, so taking the clip out of the
// public list can't free it before the next sync.
struct AnimationPlayer::State {
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    // In double, so that many small steps add up with little rounding error.
    double time = 0;
    float weight = 0;
    float target = 0;  // weight being faded towards
    float rate = 0;    // weight change per second while fading
    bool playing = false;
    bool fresh = false;   // the start point itself has not been stepped over yet
    bool ending = false;  // a once clip reached its end: stops after this step's pose
    // Says that bind has been filled. Single entries may still be -1 for curves that found no
    // target.
    bool resolved = false;
    std::vector<int> bind;  // binding index per curve

    // Leaves speed and the bindings alone, so a later play keeps the speed that was set and
    // needn't search for its targets again.
    void halt() {
        playing = false;
        weight = target = rate = 0;
        time = 0;
        fresh = ending = false;
    }
};

// One animated target, found by path, target, component and field. Entries are never removed from
// bindings_ and are repaired in place, because states hold indices into it.
struct AnimationPlayer::Binding {
    std::string path;
    CurveTarget target = CurveTarget::Position;
    std::string component, field;
    int width = 3;
    bool valid = false;
    Ref<Transform> transform;
    Ref<Component> owner;   // Field: the component holding the field
    float* dst = nullptr;   // Field: the floats, alive while owner is
    bool tracked = false;   // Field: a Tracked one, whose writes are counted
    // Blend accumulators of one step.
    float acc[4] = {0, 0, 0, 0};
    // Starts as all zeros rather than the identity, since it is a weighted sum.
    Quat q{0, 0, 0, 0};
    // Sum of the weights added in this step; 0 means that no clip drove this target.
    float w = 0;

    // Tells whether the target still exists. It must hold before dst is used, as dst points into
    // the component that owner refers to.
    bool alive() const {
        if (!valid) return false;
        return target == CurveTarget::Field ? owner.get() != nullptr : transform.get() != nullptr;
    }
};

AnimationPlayer::AnimationPlayer() = default;

AnimationPlayer::~AnimationPlayer() { system_.leave(); }

void AnimationPlayer::describe(TypeBuilder<AnimationPlayer>& t) {
    t.field("clips", &AnimationPlayer::clips)
        .field("defaultClip", &AnimationPlayer::defaultClip)
        .field("playAutomatically", &AnimationPlayer::playAutomatically)
        .state("current", &AnimationPlayer::current_)
        .method("stop", &AnimationPlayer::stop)
        .method("playDefault", &AnimationPlayer::playDefault);
}

// ---- clips and states -----------------------------------------------------------------------

void AnimationPlayer::sync() const {
    bool same = syncedClips_.size() == clips.size();
    for (std::size_t i = 0; same && i < clips.size(); ++i) same = syncedClips_[i] == clips[i].get();
    if (same) return;

    // The old states are kept aside so that speeds, and the whole state of clips still present,
    // can be carried over.
    std::vector<State> old = std::move(states_);
    states_.clear();
    syncedClips_.clear();
    for (auto& c : clips) {
        syncedClips_.push_back(c.get());
        // Null entries are recorded in syncedClips_ but get no state. Without the record the sizes
        // would differ and every call would rebuild.
        if (!c) continue;
        bool dup = std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.clip->name == c->name; });
        if (dup) continue;  // the first clip of a name wins
        State s;
        s.clip = c;
        for (auto& o : old) {
            if (!o.clip || o.clip->name != c->name) continue;
            // A different clip under the same name inherits only the speed. It starts out stopped
            // and unresolved, because the old bindings followed the old clip's curves.
            s.speed = o.speed;
            if (o.clip == c) s = std::move(o);  // the same clip keeps its whole state
            break;
        }
        states_.push_back(std::move(s));
    }
}

// Changes only the public list; the next sync brings the states in line with it. A null clip is
// ignored.
void AnimationPlayer::addClip(std::shared_ptr<AnimationClip> c) {
    if (!c) return;
    for (auto& existing : clips) {
        if (existing && existing->name == c->name) {
            existing = std::move(c);
            return;
        }
    }
    clips.push_back(std::move(c));
}

AnimationPlayer::State* AnimationPlayer::find(std::string_view name) {
    sync();
    for (auto& s : states_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

const AnimationPlayer::State* AnimationPlayer::find(std::string_view name) const {
    sync();
    for (auto& s : states_)
        if (s.clip->name == name) return &s;
    return nullptr;
}

bool AnimationPlayer::hasClip(std::string_view name) const { return find(name) != nullptr; }

const AnimationClip* AnimationPlayer::clip(std::string_view name) const {
    const State* s = find(name);
    return s ? s->clip.get() : nullptr;
}

// Logs each missing name once per player, so a call repeated every frame doesn't flood the log.
// The "clip:" prefix keeps these keys apart from the "bind:" and "event:" ones in the same list.
void AnimationPlayer::missing(std::string_view name) const {
    std::string key = fmt::format("clip:{}", name);
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(std::move(key));
    log::error(fmt::format("AnimationPlayer on '{}': no clip called '{}'", object().name(), name));
}

// ---- play, cross-fade, stop -----------------------------------------------------------------

void AnimationPlayer::startState(State& s) {
    s.playing = true;
    s.time = s.speed < 0 ? std::max(0.0f, s.clip->length) : 0.0;
    s.fresh = true;
    s.ending = false;
    // Resolves again if a curve has no target or its target has died. A child added after a failed
    // start is therefore picked up the next time the clip starts.
    bool complete = s.resolved;
    for (int b : s.bind) complete = complete && b >= 0 && bindings_[static_cast<std::size_t>(b)].alive();
    if (!complete) resolve(s);
}

// Sets up the states only; the pose is first written by the next advance. Playing a clip that is
// already running restarts it.
bool AnimationPlayer::play(std::string_view name) {
    State* s = find(name);
    if (!s) {
        missing(name);
        return false;
    }
    for (auto& o : states_)
        if (&o != s) o.halt();
    startState(*s);
    s->weight = s->target = 1;
    s->rate = 0;
    updateCurrent();
    return true;
}

void AnimationPlayer::playDefault() {
    if (!defaultClip.empty()) play(defaultClip);
}

bool AnimationPlayer::crossFade(std::string_view name, float fade) {
    State* s = find(name);
    if (!s) {
        missing(name);
        return false;
    }
    // Written as a negation so that a NaN fade also lands here, along with zero and negative ones.
    // The switch is immediate, but a clip already playing keeps its time.
    if (!(fade > 0)) {
        for (auto& o : states_)
            if (&o != s) o.halt();
        if (!s->playing) startState(*s);
        s->weight = s->target = 1;
        s->rate = 0;
        updateCurrent();
        return true;
    }
    bool others = false;
    for (auto& o : states_) {
        if (&o == s || !o.playing) continue;
        // Only a clip that has some weight counts as something to fade from.
        others = others || o.weight > 0;
        o.target = 0;
        // The rate assumes a full change from 1 to 0 over the fade: 0.25 seconds gives 4 per
        // second. A clip at weight 0.5 is therefore gone after 0.125 seconds.
        o.rate = 1.0f / fade;
    }
    if (!s->playing) {
        startState(*s);
        s->weight = others ? 0.0f : 1.0f;
    }
    // With nothing to blend against, a partial weight would have no visible effect, so the clip
    // goes straight to full weight.
    if (!others) s->weight = 1;
    s->target = 1;
    s->rate = s->weight < 1 ? 1.0f / fade : 0.0f;
    updateCurrent();
    return true;
}

void AnimationPlayer::stop() {
    sync();
    for (auto& s : states_) s.halt();
    updateCurrent();
}

void AnimationPlayer::stop(std::string_view name) {
    if (State* s = find(name)) s->halt();
    updateCurrent();
}

bool AnimationPlayer::isPlaying() const {
    sync();
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
    const State* s = find(name);
    return s && s->playing;
}

float AnimationPlayer::speed(std::string_view name) const {
    const State* s = find(name);
    return s ? s->speed : 1.0f;
}

void AnimationPlayer::setSpeed(std::string_view name, float v) {
    // NaN and infinity become 0, which holds the clip in place instead of spoiling its time.
    if (State* s = find(name)) s->speed = std::isfinite(v) ? v : 0.0f;
}

float AnimationPlayer::clipLength(std::string_view name) const {
    const State* s = find(name);
    return s ? std::max(0.0f, s->clip->length) : 0.0f;
}

float AnimationPlayer::time(std::string_view name) const {
    const State* s = find(name);
    return s ? static_cast<float>(s->time) : 0.0f;
}

void AnimationPlayer::setTime(std::string_view name, float t) {
    State* s = find(name);
    if (!s || !std::isfinite(t)) return;
    // Clamped to the clip, so a loop doesn't wrap a time beyond its length. On a stopped clip the
    // value lasts only until the next start, which sets the time again.
    s->time = std::clamp(static_cast<double>(t), 0.0, static_cast<double>(std::max(0.0f, s->clip->length)));
    // Treats the new position as not yet stepped over, so an event exactly there can still fire.
    s->fresh = true;
}

float AnimationPlayer::weight(std::string_view name) const {
    const State* s = find(name);
    return s && s->playing ? s->weight : 0.0f;
}

// Ranks by target weight first, so during a cross-fade the incoming clip with target 1 is current
// at once, even at weight 0. Equal targets go to the higher weight, then to the earlier state.
void AnimationPlayer::updateCurrent() {
    const State* best = nullptr;
    for (auto& s : states_) {
        if (!s.playing) continue;
        if (!best || s.target > best->target || (s.target == best->target && s.weight > best->weight)) best = &s;
    }
    if (best) {
        if (current_ != best->clip->name) current_ = best->clip->name;
    } else {
        current_.clear();
    }
}

// ---- bindings -------------------------------------------------------------------------------

void AnimationPlayer::resolve(State& s) {
    s.bind.assign(s.clip->curves.size(), -1);
    for (std::size_t i = 0; i < s.clip->curves.size(); ++i) s.bind[i] = bindingFor(s.clip->curves[i]);
    s.resolved = true;
}

// Finds or creates the binding for a curve and connects it to a live target. Returns -1 when that
// fails, and applyPose skips such curves.
int AnimationPlayer::bindingFor(const Curve& c) {
    int index = -1;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (b.target == c.target && b.path == c.path && b.component == c.component && b.field == c.field) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        Binding b;
        b.path = c.path;
        b.target = c.target;
        b.component = c.component;
        b.field = c.field;
        b.width = c.width;
        bindings_.push_back(std::move(b));
        index = static_cast<int>(bindings_.size()) - 1;
    }
    // Taken only after the push_back above, which may move the whole vector.
    Binding& b = bindings_[static_cast<std::size_t>(index)];
    // A live binding is reused as it is, but only by curves of the same width, since blending runs
    // over the binding's width.
    if (b.alive()) return b.width == c.width ? index : -1;

    b.valid = false;
    b.dst = nullptr;
    // Reports each curve target once per player, and returns -1 so that the callers can return its
    // result directly. The binding stays invalid and is tried again at the next start.
    auto fail = [&](const std::string& why) {
        std::string key = fmt::format("bind:{}|{}.{}|{}", c.path, c.component, c.field, static_cast<int>(c.target));
        if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
            reported_.push_back(std::move(key));
            log::error(fmt::format("AnimationPlayer on '{}': {}", object().name(), why));
        }
        return -1;
    };
    Transform* tr = c.path.empty() ? &transform() : transform().find(c.path);
    if (!tr) return fail(fmt::format("no child '{}' to animate", c.path));
    b.transform = tr;
    if (c.target != CurveTarget::Field) {
        b.width = c.target == CurveTarget::Rotation ? 4 : 3;
        b.valid = true;
        return b.width == c.width ? index : -1;
    }
    std::string where = c.path.empty() ? object().name() : c.path;
    const TypeInfo* kind = Registry::global().find(c.component);
    if (!kind) return fail(fmt::format("no component kind '{}' (curve on '{}.{}')", c.component, c.component, c.field));
    Component* comp = tr->object().getComponent(*kind);
    if (!comp) return fail(fmt::format("'{}' has no {} to animate", where, c.component));
    const FieldInfo* f = nullptr;
    // Walks up the base types, so inherited fields can be animated too.
    for (const TypeInfo* t = &comp->type(); t && !f; t = t->base) f = t->field(c.field);
    if (!f) return fail(fmt::format("{} has no field '{}'", c.component, c.field));
    int width = 0;
    switch (f->type->kind) {
        case FieldKind::Float: width = 1; break;
        case FieldKind::Vec2: width = 2; break;
        case FieldKind::Vec3: width = 3; break;
        case FieldKind::Vec4:
        case FieldKind::Color: width = 4; break;
        default: return fail(fmt::format("{}.{} is not a number field", c.component, c.field));
    }
    // Each key must fill the whole field: a one-value curve on a Vec3 field is refused, not spread
    // over its components.
    if (width != c.width)
        return fail(fmt::format("{}.{} takes {} values a key, the curve has {}", c.component, c.field, width, c.width));
    b.owner = comp;
    b.dst = static_cast<float*>(f->ptr(*comp));
    b.tracked = f->type->tracked;
    b.width = width;
    b.valid = true;
    return index;
}

// ---- stepping -------------------------------------------------------------------------------

void AnimationPlayer::collectEvents(State& s, double from, double to) {
    const auto& ev = s.clip->events;
    if (ev.empty()) return;
    const double len = s.clip->length;
    // A clip this short is a single pose, so all its events fire once, on the first step after the
    // start.
    if (len <= kTinyLength) {
        if (s.fresh)
            for (auto& e : ev) pendingEvents_.push_back(e.method);
        return;
    }
    const bool fwd = to > from;
    const bool fresh = s.fresh;
    auto hit = [&](double pos) {
        if (fwd) return (pos > from || (fresh && pos >= from)) && pos <= to;
        return (pos < from || (fresh && pos <= from)) && pos >= to;
    };
    if (s.clip->wrap != WrapMode::Loop) {
        if (fwd) {
            for (auto& e : ev)
                if (hit(e.time)) pendingEvents_.push_back(e.method);
        } else {
            // Playing backwards visits the events in reverse, so they fire in the order in which
            // time passes them.
            for (auto it = ev.rbegin(); it != ev.rend(); ++it)
                if (hit(it->time)) pendingEvents_.push_back(it->method);
        }
        return;
    }
    // A loop repeats its events every `len` seconds; an event at the very end is the one at 0.
    auto pos0 = [&](const ClipEvent& e) { return e.time >= len ? 0.0 : static_cast<double>(e.time); };
    // Works on unwrapped time, where pass k begins at k * len. With length 2, a step from 1.9 to
    // 2.1 covers passes 0 and 1: an event at 1.95 is hit in the first and one at 0 is hit at 2.0
    // in the second.
    long k0 = static_cast<long>(std::floor(from / len));
    long k1 = static_cast<long>(std::floor(to / len));
    if (fwd) {
        // Limits the passes visited in one step, so a tiny loop with a huge step can't queue
        // events without bound. Time itself still moves by the whole step.
        k1 = std::min(k1, k0 + kMaxPassesPerStep - 1);
        for (long k = k0; k <= k1; ++k) {
            double base = static_cast<double>(k) * len;
            for (auto& e : ev)
                if (e.time >= len && hit(base)) pendingEvents_.push_back(e.method);
            for (auto& e : ev)
                if (e.time < len && hit(base + pos0(e))) pendingEvents_.push_back(e.method);
        }
    } else {
        // Backwards, the pass numbers fall and may go below 0: with length 2, a step from 0.1 to
        // -0.1 hits an event at 1.95 as -2 + 1.95 = -0.05.
        k1 = std::max(k1, k0 - kMaxPassesPerStep + 1);
        for (long k = k0; k >= k1; --k) {
            double base = static_cast<double>(k) * len;
            for (auto it = ev.rbegin(); it != ev.rend(); ++it)
                if (it->time < len && hit(base + pos0(*it))) pendingEvents_.push_back(it->method);
            for (auto it = ev.rbegin(); it != ev.rend(); ++it)
                if (it->time >= len && hit(base)) pendingEvents_.push_back(it->method);
        }
    }
}

void AnimationPlayer::advance(float dt) {
    sync();
    if (states_.empty()) return;
    pendingEvents_.clear();
    bool any = false;
    for (auto& s : states_) {
        if (!s.playing) continue;
        if (s.rate > 0 && dt > 0) {
            // A fade of 0.25 seconds has a rate of 4, so a step of 1/60 moves the weight by 1/15
            // and a full fade takes about 15 steps.
            s.weight = moveTowards(s.weight, s.target, s.rate * dt);
            if (s.weight == s.target) s.rate = 0;
        }
        // A fully faded clip is halted before it can count as active or add to the pose.
        if (s.target <= 0 && s.weight <= 0) {
            s.halt();
            continue;
        }
        any = true;
        const double len = std::max(0.0f, s.clip->length);
        const double delta = static_cast<double>(s.speed) * dt;
        // With a zero step or speed the time and the fresh flag stay as they are, yet the clip
        // still counts as active, so its pose is written again.
        if (delta == 0) continue;
        const double from = s.time, to = from + delta;
        if (s.target > 0) collectEvents(s, from, to);  // a clip fading out fires no more events
        s.fresh = false;
        if (len <= kTinyLength) {
            s.time = 0;
            s.ending = s.clip->wrap == WrapMode::Once;
            continue;
        }
        switch (s.clip->wrap) {
            case WrapMode::Loop: {
                // fmod keeps the sign of its first argument, so a backward step needs the
                // correction: with length 2, -0.1 becomes 1.9.
                double t = std::fmod(to, len);
                if (t < 0) t += len;
                s.time = t;
                break;
            }
            case WrapMode::Once:
                // Either end finishes the clip, as speed may be negative. With length 1, a step
                // from 0.95 to 1.05 sets the time to 1 and marks the clip as ending.
                if (to >= len || to <= 0) s.ending = true;
                s.time = std::clamp(to, 0.0, len);
                break;
            case WrapMode::Clamp:
                s.time = std::clamp(to, 0.0, len);
                break;
        }
    }
    if (any) applyPose();
    // Waits until the pose is written, because applyPose skips states that aren't playing and the
    // final pose would be lost.
    for (auto& s : states_)
        if (s.ending) {
            double end = s.time;
            s.halt();
            s.time = end;  // a finished clip reports where it stopped
        }
    updateCurrent();
    fireEvents();
}

// Sums each curve's value times its clip's weight per target, then divides by the total weight.
// Values 2 and 4 at weights 0.75 and 0.5 give 3.5 / 1.25 = 2.8. A target driven by one clip alone
// gets that clip's full value even in the middle of a fade.
void AnimationPlayer::applyPose() {
    for (auto& b : bindings_) {
        b.w = 0;
        b.acc[0] = b.acc[1] = b.acc[2] = b.acc[3] = 0;
        b.q = Quat(0, 0, 0, 0);
    }
    for (auto& s : states_) {
        if (!s.playing || s.weight <= 0) continue;
        const float t = static_cast<float>(s.time);
        const float w = s.weight;
        const auto& curves = s.clip->curves;
        for (std::size_t i = 0; i < curves.size() && i < s.bind.size(); ++i) {
            if (s.bind[i] < 0) continue;
            Binding& b = bindings_[static_cast<std::size_t>(s.bind[i])];
            if (curves[i].target == CurveTarget::Rotation) {
                Quat q = curves[i].sampleRotation(t);
                // q and -q are the same rotation, but adding them would cancel out. Flipping to
                // the side of the running sum keeps the blend on the short way round.
                if (b.w > 0 && glm::dot(b.q, q) < 0) q = -q;
                b.q += q * w;
            } else {
                float v[4];
                curves[i].sample(t, v);
                for (int k = 0; k < b.width; ++k) b.acc[k] += v[k] * w;
            }
            b.w += w;
        }
    }
    for (auto& b : bindings_) {
        // Targets without any weight keep their present value, and those destroyed since the clip
        // started are skipped.
        if (b.w <= 0 || !b.alive()) continue;
        const float inv = 1.0f / b.w;
        switch (b.target) {
            case CurveTarget::Position:
                b.transform->setLocalPosition(Vec3(b.acc[0], b.acc[1], b.acc[2]) * inv);
                break;
            case CurveTarget::Scale:
                b.transform->setLocalScale(Vec3(b.acc[0], b.acc[1], b.acc[2]) * inv);
                break;
            case CurveTarget::Rotation:
                // Opposing rotations can sum to almost nothing, which can't be normalised; the
                // object then keeps its rotation.
                if (glm::dot(b.q, b.q) > 1e-12f) b.transform->setLocalRotation(glm::normalize(b.q));
                break;
            case CurveTarget::Field:
                for (int k = 0; k < b.width; ++k) b.dst[k] = b.acc[k] * inv;
                if (b.tracked) noteTrackedWrite();
                break;
        }
    }
}

void AnimationPlayer::fireEvents() {
    if (pendingEvents_.empty()) return;
    // Handlers may play clips on this player (which refills the list), so fire from a copy.
    std::vector<std::string> firing;
    firing.swap(pendingEvents_);
    const SceneObject& obj = object();
    for (const std::string& m : firing) {
        // A handler may disable this player, in which case the remaining events are dropped.
        if (!isLive()) break;
        bool received = false;
        // Goes by index and reads the size again each time, so a handler that adds components
        // doesn't leave a dangling iterator.
        for (std::size_t i = 0; i < obj.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(obj.components()[i].get());
            if (!b || !b->isLive()) continue;
            const MethodInfo* mi = nullptr;
            // Searches the base types as well, so a method registered on a parent behaviour
            // receives the event.
            for (const TypeInfo* t = &b->type(); t && !mi; t = t->base) mi = t->method(m);
            if (!mi) continue;
            mi->call(*b);
            received = true;
        }
        if (!received) {
            std::string key = "event:" + m;
            if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                reported_.push_back(std::move(key));
                log::error(fmt::format("AnimationPlayer on '{}': no behaviour has a method '{}' for a clip event",
                                       obj.name(), m));
            }
        }
    }
    firing.clear();
    if (pendingEvents_.empty()) pendingEvents_.swap(firing);  // keep the capacity
}

// ---- lifecycle ------------------------------------------------------------------------------

void AnimationPlayer::onEnabled() {
    system_.join<&AnimationSystem::add, &AnimationSystem::remove>(scene().service<AnimationSystem>(), *this);
    // Runs on each enabling. Since disabling stops every clip, the default clip begins again from
    // its start instead of resuming.
    if (playAutomatically && !defaultClip.empty()) play(defaultClip);
}

// Leaving the animation system follows the disable step.
void AnimationPlayer::onDisabled() { stop(); }

}  // namespace ash::anim
