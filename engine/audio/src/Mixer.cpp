#include <ash/audio/Mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ash::audio {

namespace {
struct State {
    float master = 1, music = 1, effects = 1;
    std::vector<CaptionPost> captions;
};
State& state() {
    static State s;
    return s;
}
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

std::vector<CaptionPost> Mixer::takeCaptions() { return std::exchange(state().captions, {}); }

}  // namespace ash::audio
