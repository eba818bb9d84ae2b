// The whole headless frame on real content: the Sandbox with the archer turning on the spot and
// shooting, and the animals patrolling, as the headless program runs it. (Walking would take the
// archer off the terrain over the many frames a measurement runs.)
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/content/ContentLoader.h"
#include "engine/scene/World.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/shared/InputScript.h"
#include "state/GameState.h"

namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

void BM_SandboxFrame(benchmark::State& state) {
  GameState::resetToProgramStart();
  engine::World world;
  world.log().setKeepInMemory(false);
  engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
  world.setAssets(content.assets);
  world.setBuildList(std::move(content.buildList));
  platform::HeadlessRunner runner(world, 1);
  runner.setScript(platform::InputScript::parse(
      R"({"at": 0, "key": "LeftControl", "down": true}
{"at": 0, "axis": "Mouse X", "value": 0.3})",
      "bench"));
  world.start(*world.buildList().indexOf("Sandbox"));
  runner.run(60);  // past the set-ups
  for (auto _ : state) {
    runner.run(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
