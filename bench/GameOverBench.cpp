// An hour of the game-over screen with a wolf still striking the fallen archer, beside an hour of
// the pause dialog with the same wolf. Time stands still at game over, so the blood overlay's
// end, scheduled on every GUI pass, never comes: a frame there should still cost what a paused
// frame costs, and the scheduler's entries and the process's memory should stay flat.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/ChaseScene.h"
#include "engine/scene/Scheduler.h"
#include "state/GamePlayState.h"
#include "state/MarineTroopHitDownToRunState.h"

namespace {

constexpr int kHour = 60 * 60 * 60;         // frames of 1/60 s
constexpr int kFramesToReachArcher = 1200;  // at most; the wolf starts 11 m away

// Resident memory of the process, in MiB (Linux's /proc/self/statm).
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Arg 1: game over; 0: paused.
void BM_AnHourUnderAttack(benchmark::State& state) {
  const bool gameOver = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ChaseScene scene(1);
    for (int f = 0; f < kFramesToReachArcher && !MarineTroopHitDownToRunState::isAttacked; ++f) {
      scene.frame();
    }
    if (!MarineTroopHitDownToRunState::isAttacked) {
      state.SkipWithError("the wolf never reached the archer");
      return;
    }
    if (gameOver) {
      GamePlayState::playerHealth = 0;
    } else {
      GamePlayState::isPause = true;
    }
    scene.frame();
    const double memoryBefore = residentMiB();
    state.ResumeTiming();

    for (int f = 0; f < kHour; ++f) {
      scene.frame();
    }

    state.PauseTiming();
    state.counters["scheduled entries"] =
        static_cast<double>(scene.world().scheduler().callbackEntries());
    state.counters["memory growth MiB"] = residentMiB() - memoryBefore;
    state.counters["struck"] = MarineTroopHitDownToRunState::isAttacked ? 1 : 0;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kHour);
  state.SetLabel(gameOver ? "game over" : "paused");
}
BENCHMARK(BM_AnHourUnderAttack)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
