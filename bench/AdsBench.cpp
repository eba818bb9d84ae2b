#include <benchmark/benchmark.h>

#include <string>

#include "engine/adclients/AdSimulation.h"
#include "engine/adclients/admob/InterstitialAd.h"
#include "engine/adclients/admob/MobileAds.h"
#include "engine/adclients/orvia/Orvia.h"
#include "engine/scene/World.h"

namespace {

using namespace engine::ads;

constexpr double kFrame = 1.0 / 60.0;

// Loads again at once after every load error, as the game's Orvia adapters do.
class ReloadingClient : public engine::Behaviour, public orvia::LoadListener {
 public:
  void onAdLoaded(const std::string& /*id*/) override {}
  void onAdFailedToLoad(const std::string& id, orvia::LoadError /*e*/,
                        const std::string& /*message*/) override {
    orvia::Orvia::of(world()).load(id, *this);
  }
};

// The cost per frame of an Orvia placement that always errors, answered every frame: one
// request per round trip, so the cost stays flat however long the chain runs. Each client is
// one placement; the argument is how many run at once.
void BM_OrviaReloadChainPerFrame(benchmark::State& state) {
  engine::World world;
  AdSimulation::of(world).config().add(
      AdRulePatch::parse(R"({"network": "Orvia", "fill": false, "latencyFrames": 1})"));
  for (int i = 0; i < state.range(0); ++i) {
    auto& client = world.createObject("client").addComponent<ReloadingClient>();
    orvia::Orvia::of(world).load("placement" + std::to_string(i), client);
  }
  world.runFrames(60, kFrame);
  for (auto _ : state) {
    world.runFrame(kFrame);
  }
  state.counters["requests"] = AdSimulation::of(world).stats(AdNetwork::Orvia).requested;
}
BENCHMARK(BM_OrviaReloadChainPerFrame)->Arg(1)->Arg(3);

// An empty world's frame for comparison with the one above.
void BM_FrameWithoutAds(benchmark::State& state) {
  engine::World world;
  world.runFrames(60, kFrame);
  for (auto _ : state) {
    world.runFrame(kFrame);
  }
}
BENCHMARK(BM_FrameWithoutAds);

// The AdMob hand-over: one load answered per frame on the worker thread while the main
// thread waits.
class AdMobClient : public engine::Behaviour {};

void BM_AdMobWorkerHandOverPerFrame(benchmark::State& state) {
  engine::World world;
  AdSimulation::of(world).config().add(
      AdRulePatch::parse(R"({"network": "AdMob", "latencyFrames": 1})"));
  auto& owner = world.createObject("client").addComponent<AdMobClient>();
  admob::InterstitialAd ad(admob::MobileAds::of(world), "unit");
  ad.onAdLoaded().subscribe(owner, [] {});
  world.runFrames(2, kFrame);
  for (auto _ : state) {
    ad.loadAd({});
    world.runFrame(kFrame);
  }
}
BENCHMARK(BM_AdMobWorkerHandOverPerFrame);

}  // namespace
