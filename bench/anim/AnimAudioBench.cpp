// Frame cost of the animation and audio modules: 50 articulated figures cross-fading between
// walk and idle clips with speeds set every frame, and 32 playing 3D sources that move.
#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ash;
using anim::AnimationClip;
using anim::AnimationPlayer;
using anim::WrapMode;

// Measures how long one game frame keeps the animation and audio modules busy. A Scenario builds
// its own runtime and scene with figures and speakers, and its step() makes the changes game code
// would make before advancing both systems by a fixed time step. The benchmarks differ in the
// audio backend and in whether the audio work is done at all. Building the scene and the settling
// steps happen before the timed loop, so only steady frames are counted.
constexpr int kPlayers = 50;
constexpr int kSources = 32;
constexpr float kDt = 1.0f / 60;
// Paths from a figure's root to the parts its clips turn. They must match the child objects made
// in Scenario: a "Body" under the figure, with the limbs under that.
const char* const kParts[] = {"Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"};

std::shared_ptr<AnimationClip> limbClip(const char* name, float length, float swing) {
    auto c = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    for (const char* p : kParts) {
        auto& r = c->rotation(p);
        // Five keys alternate in sign and end on the value they began with, so the loop closes
        // without a jump. Walk (length 1, swing 35) gets -35, 35, -35, 35, -35 at 0, 0.25, 0.5,
        // 0.75 and 1.
        for (int k = 0; k <= 4; ++k) r.addEulerKey(length * k / 4, Vec3(swing * ((k % 2) ? 1.0f : -1.0f), 0, 0));
    }
    auto& bob = c->position("Body");
    // Nine keys move the height between 1 and 1.05; the first and last are both 1, again so that
    // the loop closes.
    for (int k = 0; k <= 8; ++k) bob.addKey(length * k / 8, Vec3(0, 1 + 0.05f * (k % 2), 0));
    c->addEvent(length * 0.5f, "Step");
    return c;
}

// Receives the step events, as a footstep behaviour would.
class Steps : public Behaviour {
    ASH_COMPONENT(Steps, Behaviour)
public:
    int steps = 0;
    void Step() { ++steps; }
};
// The name given here has to equal the event name in limbClip, since the clip knows the method
// only by that text.
void Steps::describe(TypeBuilder<Steps>& t) { t.method("Step", &Steps::Step); }

struct Scenario {
    Runtime rt;
    // These pointers refer to components owned by the scene in rt, so they hold only while that
    // scene stays in place.
    std::vector<AnimationPlayer*> players;
    std::vector<audio::AudioSource*> sources;
    anim::AnimationSystem* anims = nullptr;
    audio::AudioSystem* sound = nullptr;
    int frame = 0;

    explicit Scenario(audio::BackendChoice backend) {
        log::setEcho(false);
        anim::install(rt);
        audio::install(rt, {backend, {}});
        Registry::global().add<Steps>("BenchSteps");
        rt.setScene(std::make_unique<Scene>(rt, "bench"));
        Scene& s = rt.scene();
        auto walk = limbClip("Walk", 1.0f, 35);
        auto idle = limbClip("Idle", 2.5f, 4);
        for (int i = 0; i < kPlayers; ++i) {
            auto& fig = s.create("Figure" + std::to_string(i));
            // Ten figures to a row, two units apart; the integer division picks the row. Figure 23
            // stands at x 6, z 4.
            fig.transform().setPosition(Vec3(float(i % 10) * 2, 0, float(i / 10) * 2));
            auto& body = s.create("Body", &fig);
            for (const char* n : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) s.create(n, &body);
            fig.addComponent<Steps>();
            auto& p = fig.addComponent<AnimationPlayer>();
            p.addClip(walk);
            p.addClip(idle);
            p.play(i % 2 ? "Walk" : "Idle");
            players.push_back(&p);
        }
        auto& cam = s.create("Camera");
        cam.addComponent<audio::AudioListener>();
        std::vector<std::int16_t> pcm(22050);
        // A sawtooth from -1000 to 999. The subtraction is done unsigned and wraps for the lower
        // half; the cast to 16 bits brings the negative value back, so i = 0 gives -1000.
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i * 37) % 2000 - 1000);
        auto clip = audio::AudioClip::fromSamples("drone", 1, 22050, pcm);
        for (int i = 0; i < kSources; ++i) {
            auto& o = s.create("Speaker" + std::to_string(i));
            o.transform().setPosition(Vec3(float(i) - 16, 1, 5));
            auto& src = o.addComponent<audio::AudioSource>();
            src.setClip(clip);
            src.setLoop(true);
            src.setSpatialBlend(1);
            src.setMaxDistance(40);
            src.play();
            sources.push_back(&src);
        }
        // The animation system is looked up on the scene and the audio system on the runtime, so
        // this comes after setScene.
        anims = s.findService<anim::AnimationSystem>();
        sound = rt.findService<audio::AudioSystem>();
    }

    // What the game does to these components in a frame, then the two module steps.
    void step() {
        ++frame;
        for (int i = 0; i < kPlayers; ++i) {
            auto* p = players[static_cast<std::size_t>(i)];
            // The i * 7 shifts each figure's phase so that they do not all fade in the same frame:
            // figure 0 changes at frame 30, figure 1 at frame 23.
            bool walking = ((frame + i * 7) / 30) % 2 == 0;  // a new cross-fade every half second
            const char* clip = walking ? "Walk" : "Idle";
            // The idle speed changes with every frame, from 0.4 down to -0.19 at frame % 60 = 59,
            // so it passes through zero and below.
            p->setSpeed(clip, walking ? 1.25f : 0.4f - 0.01f * float(frame % 60));
            p->crossFade(clip);
        }
        for (int i = 0; i < kSources; ++i) {
            auto* src = sources[static_cast<std::size_t>(i)];
            // Computed from the base position instead of added up, so x drifts by at most 0.99,
            // jumps back every 100 frames and gathers no rounding error.
            src->transform().setPosition(Vec3(float(i) - 16 + 0.01f * float(frame % 100), 1, 5));
            src->setVolume(0.5f + 0.004f * float(frame % 100));
        }
        // The systems are driven directly, not through rt.frame(), which keeps the runtime's other
        // work out of the figure.
        anims->advance(kDt);
        sound->update(kDt);
    }
};

void run(benchmark::State& state, audio::BackendChoice backend) {
    Scenario sc(backend);
    for (int i = 0; i < 120; ++i) sc.step();  // settle: buffers made, fades under way
    for (auto _ : state) sc.step();
    state.counters["players"] = kPlayers;
    state.counters["sources"] = kSources;
    // With the Auto choice the backend is settled at run time, so the label records which one was
    // measured.
    state.SetLabel(sc.sound->backendName());
}

void BM_AnimAudioFrame_Silent(benchmark::State& state) { run(state, audio::BackendChoice::Silent); }
void BM_AnimAudioFrame_Device(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment. This must run before the Scenario
    // is built, because its constructor installs the audio module.
    setenv("ALSOFT_DRIVERS", "null", 0);  // a machine without a sound card still has OpenAL's null output
    run(state, audio::BackendChoice::Auto);
}

// Animation alone, to see how the frame cost splits.
void BM_AnimOnly(benchmark::State& state) {
    Scenario sc(audio::BackendChoice::Silent);
    for (int i = 0; i < 120; ++i) sc.step();
    for (auto _ : state) {
        // step() is not called here, so the frame count must be raised by hand or the figures
        // would stop switching clips.
        ++sc.frame;
        for (int i = 0; i < kPlayers; ++i) {
            bool walking = ((sc.frame + i * 7) / 30) % 2 == 0;
            // Speeds are not set in this loop; they stay as the settling steps left them.
            sc.players[static_cast<std::size_t>(i)]->crossFade(walking ? "Walk" : "Idle");
        }
        sc.anims->advance(kDt);
    }
}

}  // namespace

// Each repetition calls the function again and so builds a fresh Scenario; only the statistics
// over the nine are printed.
BENCHMARK(BM_AnimAudioFrame_Silent)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnimAudioFrame_Device)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnimOnly)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
