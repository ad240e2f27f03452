#include <ash/audio/Mixer.h>

#include <ash/core/Runtime.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ash::audio {

namespace {
struct State {
    float master = 1, music = 1, effects = 1;
    std::vector<CaptionPost> captions;
    std::map<std::string, std::string> clipCaptions;
};
// Kept by the runtime, like the quality level and the screen: each runtime starts at full volume.
State& state() { return Runtime::currentState<State>(); }
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
constexpr std::size_t kMaxWaiting = 32;  // nobody takes them (no subtitles): keep the newest
}  // namespace

float Mixer::master() { return state().master; }
void Mixer::setMaster(float v) { state().master = clamp01(v); }
float Mixer::bus(AudioBus b) { return b == AudioBus::Music ? state().music : state().effects; }
void Mixer::setBus(AudioBus b, float v) { (b == AudioBus::Music ? state().music : state().effects) = clamp01(v); }
void Mixer::reset() { state() = State{}; }

void Mixer::postCaption(CaptionPost c) {
    auto& q = state().captions;
    if (q.size() >= kMaxWaiting) q.erase(q.begin());
    q.push_back(std::move(c));
}

void Mixer::setClipCaption(std::string clipName, std::string text) {
    if (text.empty())
        state().clipCaptions.erase(clipName);
    else
        state().clipCaptions[std::move(clipName)] = std::move(text);
}

std::string Mixer::clipCaption(const std::string& clipName) {
    auto& m = state().clipCaptions;
    auto it = m.find(clipName);
    return it == m.end() ? std::string() : it->second;
}

std::vector<CaptionPost> Mixer::takeCaptions() { return std::exchange(state().captions, {}); }

}  // namespace ash::audio
