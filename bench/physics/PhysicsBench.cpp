// Ray cast, cross-level path, fixed physics step, three agents' frame, navigation bake:
// each of ours beside the raw Bullet / Recast-Detour call on the same world.
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/Nav.h>
#include <ash/physics/Physics.h>

#include "HouseLevel.h"
#include "MeshImpl.h"
#include "WorldImpl.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace ash;

struct Fixture {
    Runtime rt;
    level::House house;
    std::vector<NavAgent*> agents;

    Fixture() {
        log::setEcho(false);
        physics::install(rt);
        nav::install(rt);
        rt.setScene(std::make_unique<Scene>(rt, "house"));
        house = level::buildHouse(rt.scene(), 20);
        nav().bake();
        const Vec3 starts[3] = {level::House::room(1, 1, 0), level::House::room(3, 0, 0), level::House::room(2, 2, 1)};
        for (const Vec3& s : starts) {
            SceneObject& o = rt.scene().create("Agent");
            o.transform().setPosition(s + Vec3(-2, 0, 0));
            auto& a = o.addComponent<NavAgent>();
            a.speed = 3;
            agents.push_back(&a);
        }
        // Let the crates settle (and fall asleep) and the agents start walking.
        for (int i = 0; i < 200; ++i) frame(i);
    }
    PhysicsWorld& physics() { return rt.scene().service<PhysicsWorld>(); }
    NavMesh& nav() { return rt.scene().service<NavMesh>(); }
    // Targets circle round the room centres, as players walk.
    Vec3 target(std::size_t k, int t) const {
        const Vec3 c[3] = {level::House::room(1, 1, 0), level::House::room(3, 0, 0), level::House::room(2, 2, 1)};
        const float a = float(t) * 0.02f;
        return c[k] + Vec3(3 * std::cos(a), 0, 3 * std::sin(a));
    }
    void frame(int t) {
        for (std::size_t k = 0; k < agents.size(); ++k) agents[k]->setDestination(target(k, t));
        rt.frame(1 / 60.0f);
    }
};

Fixture& house() {
    static Fixture f;
    return f;
}

// A 10 m ray across a room at chest height, ending on a wall.
const Vec3 kRayFrom(12, 1.2f, 13), kRayDir(1, 0, 0);
constexpr float kRayLen = 10;

void BM_Raycast_Ours(benchmark::State& s) {
    PhysicsWorld& w = house().physics();
    for (auto _ : s) benchmark::DoNotOptimize(w.raycast(kRayFrom, kRayDir, kRayLen));
}
void BM_Raycast_RawRayTest(benchmark::State& s) {
    btDiscreteDynamicsWorld& w = house().physics().impl().bullet();
    const btVector3 a(kRayFrom.x, kRayFrom.y, kRayFrom.z);
    const btVector3 b = a + btVector3(kRayDir.x, kRayDir.y, kRayDir.z) * kRayLen;
    for (auto _ : s) {
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        w.rayTest(a, b, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
}

// From the far corner room of the ground floor to the far corner room upstairs.
const Vec3 kPathFrom = level::House::room(3, 2, 0), kPathTo = level::House::room(3, 2, 1);

void BM_Path_Ours(benchmark::State& s) {
    NavMesh& n = house().nav();
    NavPath p;
    for (auto _ : s) {
        n.computePath(kPathFrom, kPathTo, p);
        benchmark::DoNotOptimize(p.corners.data());
    }
    s.counters["corners"] = double(p.corners.size());
}
void BM_Path_RawFindPathStraightPath(benchmark::State& s) {
    nav::MeshImpl& m = house().nav().impl();
    dtNavMeshQuery& q = *m.query();
    const float ext[3] = {1.5f, 2.5f, 1.5f};
    dtPolyRef polys[256];
    float pts[256 * 3];
    int np = 0;
    for (auto _ : s) {
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        q.findNearestPoly(&kPathFrom.x, ext, &m.filter(), &a, pa);
        q.findNearestPoly(&kPathTo.x, ext, &m.filter(), &b, pb);
        int n = 0;
        q.findPath(a, b, pa, pb, &m.filter(), polys, &n, 256);
        q.findStraightPath(pa, pb, polys, n, pts, nullptr, nullptr, &np, 256, DT_STRAIGHTPATH_AREA_CROSSINGS);
        benchmark::DoNotOptimize(pts);
    }
    s.counters["corners"] = np;
}

void BM_PhysicsStep_Ours(benchmark::State& s) {
    PhysicsWorld& w = house().physics();
    for (auto _ : s) w.step(0.02f);
}
void BM_PhysicsStep_OursCratesAwake(benchmark::State& s) {
    Fixture& f = house();
    for (auto _ : s) {
        for (SceneObject* c : f.house.crates) c->getComponent<PhysicsBody>()->wakeUp();
        f.physics().step(0.02f);
    }
}
void BM_PhysicsStep_RawStepSimulation(benchmark::State& s) {
    btDiscreteDynamicsWorld& w = house().physics().impl().bullet();
    for (auto _ : s) w.stepSimulation(0.02f, 0, 0.02f);
}
void BM_PhysicsStep_RawCratesAwake(benchmark::State& s) {
    Fixture& f = house();
    btDiscreteDynamicsWorld& w = f.physics().impl().bullet();
    for (auto _ : s) {
        for (SceneObject* c : f.house.crates) c->getComponent<PhysicsBody>()->wakeUp();
        w.stepSimulation(0.02f, 0, 0.02f);
    }
}

void BM_AgentsFrame_Ours(benchmark::State& s) {
    Fixture& f = house();
    int t = 1000;
    for (auto _ : s) {
        ++t;
        for (std::size_t k = 0; k < f.agents.size(); ++k) f.agents[k]->setDestination(f.target(k, t));
        f.nav().run(Phase::AfterFrame, 1 / 60.0f);
    }
}
// The same frame by hand: each agent's new destination found on the mesh and asked of the
// crowd, then the crowd's update.
void BM_AgentsFrame_RawCrowdUpdate(benchmark::State& s) {
    Fixture& f = house();
    nav::MeshImpl& m = f.nav().impl();
    dtCrowd& c = *m.crowd();
    dtNavMeshQuery& q = *m.query();
    const float ext[3] = {1.5f, 2.5f, 1.5f};
    std::vector<int> agents;
    for (int i = 0; i < c.getAgentCount(); ++i)
        if (c.getAgent(i)->active) agents.push_back(i);
    int t = 1000;
    for (auto _ : s) {
        ++t;
        for (std::size_t k = 0; k < agents.size(); ++k) {
            const Vec3 want = f.target(k % f.agents.size(), t);
            dtPolyRef ref = 0;
            float p[3];
            if (dtStatusSucceed(q.findNearestPoly(&want.x, ext, &m.filter(), &ref, p)) && ref)
                c.requestMoveTarget(agents[k], ref, p);
        }
        c.update(1 / 60.0f, nullptr);
    }
    s.counters["agents"] = double(agents.size());
}

void BM_NavBake_Ours(benchmark::State& s) {
    NavMesh& n = house().nav();
    for (auto _ : s) n.bake();
    s.counters["polygons"] = n.polygonCount();
}
// The mesh saved when the scene is authored, loaded at scene start (geometry gathered and
// checked against the file's key, then the Detour mesh, query and crowd made).
void BM_NavLoad_Ours(benchmark::State& s) {
    Fixture& f = house();
    const auto dir = std::filesystem::temp_directory_path() / "ash-nav-bench";
    std::filesystem::create_directories(dir);
    f.nav().bake();
    std::ofstream(dir / "house.nav", std::ios::binary) << f.nav().saveBaked();
    const std::string oldRoot = f.rt.assets().root();
    f.rt.assets().setRoot(dir.string());
    auto& settings = f.rt.scene().create("Settings").addComponent<NavMeshSettings>();
    settings.bakedFile = "house.nav";
    for (auto _ : s) f.nav().bake();
    s.counters["polygons"] = f.nav().polygonCount();
    f.rt.scene().destroy(settings.object());
    f.rt.frame(1 / 60.0f);
    f.rt.assets().setRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

// Recast and Detour by hand on the scene's geometry, gathered each time as the engine's bake
// gathers it.
void BM_NavBake_RawRecastFromGeometry(benchmark::State& s) {
    nav::MeshImpl& m = house().nav().impl();
    std::size_t triangles = 0;
    for (auto _ : s) {
        nav::Geometry g;
        nav::BuildSettings st;
        m.gather(g, st);
        m.build(g, st);
        triangles = g.indices.size() / 3;
    }
    s.counters["triangles"] = double(triangles);
}

}  // namespace

BENCHMARK(BM_Raycast_Ours);
BENCHMARK(BM_Raycast_RawRayTest);
BENCHMARK(BM_Path_Ours);
BENCHMARK(BM_Path_RawFindPathStraightPath);
BENCHMARK(BM_PhysicsStep_Ours);
BENCHMARK(BM_PhysicsStep_OursCratesAwake);
BENCHMARK(BM_PhysicsStep_RawStepSimulation);
BENCHMARK(BM_PhysicsStep_RawCratesAwake);
BENCHMARK(BM_AgentsFrame_Ours);
BENCHMARK(BM_AgentsFrame_RawCrowdUpdate);
BENCHMARK(BM_NavBake_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavBake_RawRecastFromGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavLoad_Ours)->Unit(benchmark::kMillisecond);
