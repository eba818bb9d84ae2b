// What a frame costs as the world grows. Each ratio is measured in one run, the two sides in
// alternating blocks, so a noisy machine moves both alike. Counters (per item, in ns):
//   BM_DispatchRatio/N    N behaviours that override only step: a whole frame against a plain
//                         loop of virtual step() calls over the same objects
//   BM_ChaseStepRatio/N   the chase steps of N wolves (turn, move, follow the ground) with the
//                         physics step that applies their moves, against the same arithmetic
//                         over a plain array of structs (checked to end where the wolves do, to
//                         the bit); step_ns and physics_ns split the engine's side
//   BM_ChaseFrame/N       a whole headless frame with N chasing wolves and the archer
//   BM_ChaseGrowth        the cost per wolf of a frame at 100 and at 10,000 wolves (over the
//                         frame without wolves), and their ratio
//   BM_SixteenAnimalFrame a frame of the archer and 16 chasing wolves, as a share of 1/60 s
//   BM_ChaseGuiPasses/N   the GUI passes (radar, HUD, draw list) of a whole frame with N
//                         chasing wolves: per frame (us) and per wolf (ns)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/ChaseScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/World.h"
#include "wildlife/MarineTroopHitDownToRun.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Quaternion;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

template <class F>
double nanoseconds(F&& f) {
  const Clock::time_point start = Clock::now();
  f();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

class StepOnly : public engine::Behaviour {
 public:
  void step() override { ++steps; }
  std::uint64_t steps = 0;
};

void BM_DispatchRatio(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::World world;
  world.log().setKeepInMemory(false);
  std::vector<engine::Behaviour*> plain;
  for (std::size_t i = 0; i < n; ++i) {
    plain.push_back(&world.createObject("Stepper").addComponent<StepOnly>());
  }
  world.runFrame(kFrame);
  double engineNs = 0;
  double plainNs = 0;
  for (auto _ : state) {
    engineNs += nanoseconds([&] { world.runFrame(kFrame); });
    plainNs += nanoseconds([&] {
      for (engine::Behaviour* b : plain) {
        b->step();
      }
    });
  }
  const double items = static_cast<double>(state.iterations()) * static_cast<double>(n);
  state.counters["engine_ns"] = engineNs / items;
  state.counters["plain_ns"] = plainNs / items;
  state.counters["ratio"] = engineNs / plainNs;
}
BENCHMARK(BM_DispatchRatio)->Arg(1000)->Arg(100000);

// The chase as plain arithmetic: what MarineTroopHitDownToRun computes for a chasing wolf.
struct PlainWolf {
  Vector3 position;
  Quaternion rotation;
};

void BM_ChaseStepRatio(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  bench::ChaseScene scene(n);
  engine::World& world = scene.world();
  engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
  const engine::Terrain& ground = *engine::Terrain::activeTerrain(world);
  const Vector3 archer = world.findWithTag("Player")->transform().position();
  std::vector<PlainWolf> starts;
  for (MarineTroopHitDownToRun* c : scene.chasers()) {
    starts.push_back({c->transform().position(), c->transform().rotation()});
  }
  std::vector<PlainWolf> plain = starts;
  const float speed = scene.chasers().front()->localSpeed;
  const float dt = static_cast<float>(kFrame);
  double stepNs = 0;
  double physicsNs = 0;
  double plainNs = 0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % bench::ChaseScene::kFramesBetweenResets == 0) {
      scene.reset();
      plain = starts;
    }
    stepNs += nanoseconds([&] {
      for (MarineTroopHitDownToRun* c : scene.chasers()) {
        c->step();
      }
    });
    physicsNs += nanoseconds([&] { physics.physicsStep(world); });
    plainNs += nanoseconds([&] {
      for (PlainWolf& w : plain) {
        // A chasing wolf turns and follows the ground twice a frame: once in its approach,
        // then again in its chase, whose move replaces the approach's.
        Vector3 next = w.position;
        for (int pass = 0; pass < 2; ++pass) {
          const Quaternion look = Quaternion::lookRotation(archer - w.position, Vector3::up());
          // The transform keeps a rotation normalized, as it reads it back and as it sets it.
          w.rotation = Quaternion::slerp(w.rotation, look, 9 * dt).normalized();
          w.rotation = Quaternion::fromEuler({0, w.rotation.toEuler().y, 0}).normalized();
          const Vector3 v = w.rotation * Vector3{0, 0, speed};
          const float h = ground.sampleHeight(w.position) + ground.transform().position().y;
          next = {w.position.x + v.x * dt, h + v.y * dt, w.position.z + v.z * dt};
        }
        w.position = next;
      }
    });
  }
  benchmark::DoNotOptimize(plain.data());
  // Both sides started alike and were reset alike: the plain loop must have ended where the
  // game's wolves did, to the bit, or it is not the game's arithmetic.
  int mismatched = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const Vector3 p = scene.chasers()[i]->transform().position();
    const Quaternion q = scene.chasers()[i]->transform().rotation();
    // To the bit: the plain loop is the game's arithmetic.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
    if (std::memcmp(&p, &plain[i].position, sizeof p) != 0 ||
        std::memcmp(&q, &plain[i].rotation, sizeof q) != 0) {
      // NOLINTEND(bugprone-suspicious-memory-comparison)
      ++mismatched;
    }
  }
  if (mismatched > 0) {
    state.SkipWithError("the plain loop no longer ends where the game's wolves do");
  }
  const double items = static_cast<double>(state.iterations()) * n;
  const double engineNs = stepNs + physicsNs;
  state.counters["engine_ns"] = engineNs / items;
  state.counters["step_ns"] = stepNs / items;
  state.counters["physics_ns"] = physicsNs / items;
  state.counters["plain_ns"] = plainNs / items;
  state.counters["ratio"] = engineNs / plainNs;
}
BENCHMARK(BM_ChaseStepRatio)->Arg(1000)->Arg(10000);

// One scene frame per benchmark iteration, the resets left out of the time.
void runTimedFrames(benchmark::State& state, bench::ChaseScene& scene) {
  int frame = 0;
  for (auto _ : state) {
    if (++frame % bench::ChaseScene::kFramesBetweenResets == 0) {
      state.PauseTiming();
      scene.reset();
      state.ResumeTiming();
    }
    scene.frame();
  }
}

void BM_ChaseFrame(benchmark::State& state) {
  bench::ChaseScene scene(static_cast<int>(state.range(0)));
  runTimedFrames(state, scene);
  if (state.range(0) > 0) {
    // Seconds per wolf, shown with a unit prefix (u for microseconds).
    state.counters["per_wolf"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Frames of each scene in turn, a reset's worth at a time; nanoseconds per frame.
std::vector<double> alternateFrames(benchmark::State& state,
                                    std::vector<bench::ChaseScene*> scenes) {
  std::vector<double> total(scenes.size());
  for (auto _ : state) {
    for (std::size_t s = 0; s < scenes.size(); ++s) {
      total[s] += nanoseconds([&] {
        for (int f = 0; f < bench::ChaseScene::kFramesBetweenResets; ++f) {
          scenes[s]->frame();
        }
      });
      scenes[s]->reset();
    }
  }
  for (double& t : total) {
    t /= static_cast<double>(state.iterations()) * bench::ChaseScene::kFramesBetweenResets;
  }
  return total;
}

void BM_ChaseGrowth(benchmark::State& state) {
  bench::ChaseScene none(0);
  bench::ChaseScene few(100);
  bench::ChaseScene many(10000);
  const std::vector<double> frame = alternateFrames(state, {&none, &few, &many});
  const double perFew = (frame[1] - frame[0]) / 100;
  const double perMany = (frame[2] - frame[0]) / 10000;
  state.counters["no_wolves_us"] = frame[0] / 1000;
  state.counters["per_wolf_ns_at_100"] = perFew;
  state.counters["per_wolf_ns_at_10000"] = perMany;
  state.counters["ratio"] = perMany / perFew;
}
BENCHMARK(BM_ChaseGrowth)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_SixteenAnimalFrame(benchmark::State& state) {
  bench::ChaseScene scene(16);
  const std::vector<double> frame = alternateFrames(state, {&scene});
  state.counters["frame_us"] = frame[0] / 1000;
  state.counters["share_of_60fps_frame"] = frame[0] / (1e9 / 60);
}
BENCHMARK(BM_SixteenAnimalFrame)->Unit(benchmark::kMillisecond);

// Added last, so its render() runs after every other system's and its guiPasses() after every
// other's: the time between them is the frame's GUI passes, with the caches as the rest of the
// frame leaves them.
class GuiPassClock : public engine::EngineSystem {
 public:
  void render(engine::World& /*world*/) override { start_ = Clock::now(); }
  void guiPasses(engine::World& /*world*/) override {
    total += std::chrono::duration<double, std::nano>(Clock::now() - start_).count();
  }
  double total = 0;  // ns

 private:
  Clock::time_point start_;
};

void BM_ChaseGuiPasses(benchmark::State& state) {
  const int wolves = static_cast<int>(state.range(0));
  bench::ChaseScene scene(wolves);
  GuiPassClock& clock = scene.world().addSystem(std::make_unique<GuiPassClock>());
  runTimedFrames(state, scene);
  const double perFrame = clock.total / static_cast<double>(state.iterations());
  state.counters["gui_us"] = perFrame / 1000;
  if (wolves > 0) {
    state.counters["gui_ns_per_wolf"] = perFrame / wolves;
  }
}
BENCHMARK(BM_ChaseGuiPasses)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
