#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"

namespace {

// A content folder with one scene of `objects` objects in chains `depth` deep (the deepest
// content may nest), each object with a transform.
class NestedContent {
 public:
  NestedContent(int objects, int depth)
      : dir_(std::filesystem::temp_directory_path() /
             ("stagbow-bench-" + std::to_string(::getpid()) + "-" + std::to_string(objects))) {
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "build.json")
        << R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})";
    std::string scene = R"({"objects": [)";
    for (int made = 0; made < objects; made += depth) {
      std::string close;
      for (int level = 0; level < depth; ++level) {
        scene += R"({"name": "n", "transform": {"position": [0, 1, 0]}, "children": [)";
        close += "]}";
      }
      scene += close + (made + depth < objects ? "," : "");
    }
    std::ofstream(dir_ / "scenes/Start.json") << scene << "]}";
  }
  ~NestedContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  NestedContent(const NestedContent&) = delete;
  NestedContent& operator=(const NestedContent&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// Loading (reading, and building once to check) grows linearly with the number of objects,
// however deep they nest.
void BM_LoadNestedObjects(benchmark::State& state) {
  const NestedContent content(static_cast<int>(state.range(0)), 100);
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::ContentLoader::load(content.path()));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadNestedObjects)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
