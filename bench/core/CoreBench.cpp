// One frame of 1,000 objects with two behaviours each: the engine's own bookkeeping per frame.
#include <ash/core/Core.h>
#include <benchmark/benchmark.h>

namespace {

// Adds 1.5 to angle per frame at a delta of 1/60; the angle is never wrapped, so it grows through
// the whole run.
class Spinner : public ash::Behaviour {
    ASH_COMPONENT(Spinner, ash::Behaviour)
public:
    float angle = 0;

protected:
    void onFrame() override { angle += 90.0f * time().delta(); }
};
void Spinner::describe(ash::TypeBuilder<Spinner>& t) { t.field("angle", &Spinner::angle); }

class Follower : public ash::Behaviour {
    ASH_COMPONENT(Follower, ash::Behaviour)
public:
    ash::Ref<Spinner> spinner;
    float value = 0;

protected:
    void onAfterFrame() override {
        // Moves value a tenth of the way to the angle: from 0 with an angle of 1.5 it becomes
        // 0.15. With no spinner to follow, value stays as it was.
        if (Spinner* s = spinner.get()) value = value * 0.9f + s->angle * 0.1f;
    }
};
void Follower::describe(ash::TypeBuilder<Follower>& t) { t.field("value", &Follower::value); }

void BM_FrameOf1000Objects(benchmark::State& state) {
    // The library may call this function several times, so both names can be registered again in
    // one process.
    ash::Registry::global().add<Spinner>("BenchSpinner");
    ash::Registry::global().add<Follower>("BenchFollower");
    ash::log::setEcho(false);
    ash::Runtime rt;
    rt.setScene(std::make_unique<ash::Scene>(rt, "bench"));
    for (int i = 0; i < 1000; ++i) {
        auto& o = rt.scene().create(std::string("o").append(std::to_string(i)));
        auto& s = o.addComponent<Spinner>();
        o.addComponent<Follower>().spinner = &s;
    }
    // Run untimed, so that first-frame work stays out of the average.
    rt.frame(1 / 60.0f);  // start steps
    for (auto _ : state) rt.frame(1 / 60.0f);
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
