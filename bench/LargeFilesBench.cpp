// Load time against file size, at three sizes each: loading is linear in what the files hold,
// so four times the entries take about four times as long.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/adclients/AdConfig.h"
#include "engine/content/ContentLoader.h"

namespace {

using nlohmann::json;

// Taking the parent twice drops the file name and then bench, which leaves the folder beside
// bench. The path comes from where the source was compiled, so that tree must still be there when
// the benchmark runs.
const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

// A folder of the benchmark's own, removed after it.
class BenchFolder {
 public:
  // The process id keeps two runs at once apart, and `what` keeps apart the folders within one
  // run, so each caller puts its kind and size in it.
  explicit BenchFolder(const std::string& what)
      : dir_(std::filesystem::temp_directory_path() /
             ("stagbow-bench-" + std::to_string(::getpid()) + "-" + what)) {
    std::filesystem::create_directories(dir_);
  }
  ~BenchFolder() {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other still uses it.
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& path() const { return dir_; }
  // Makes the parent folders first, so "scenes/Start.json" needs no set-up, and replaces a file
  // already there. Binary mode keeps the file's length equal to text.size(), the figure passed to
  // reportSize.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }

 private:
  std::filesystem::path dir_;
};

void reportSize(benchmark::State& state, std::size_t bytes) {
  state.counters["file KiB"] = static_cast<double>(bytes) / 1024.0;
  // The fit is against bytes, not entries, so the linear term reads as time per byte.
  state.SetComplexityN(static_cast<std::int64_t>(bytes));
}

// An ads.json of `bytes` of empty rules.
void BM_LoadAdRules(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  std::string text = R"({"rules": [{})";
  // Each rule adds 3 bytes and the closing adds 2, so the text ends at most 2 bytes short of the
  // target and never over it: for 65,536 it stops at 65,533 and closes at 65,535.
  while (text.size() + 4 < bytes) {
    text += ",{}";
  }
  text += "]}";
  for (auto _ : state) {
    engine::ads::AdConfig config;
    config.addFile(text, "ads.json");
    benchmark::DoNotOptimize(config);
  }
  reportSize(state, text.size());
}
BENCHMARK(BM_LoadAdRules)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The game's content with the Sandbox's wolf placed `wolves` times, each on its patrol.
json* findNamed(json& objects, const std::string& name, json*& list) {
  // Searches depth first and stops at the first match. `list` is set only then, to the array that
  // directly holds the match, so the caller can append siblings to it.
  for (json& o : objects) {
    if (o.value("name", "") == name) {
      list = &objects;
      return &o;
    }
    if (o.contains("children")) {
      if (json* found = findNamed(o["children"], name, list)) {
        return found;
      }
    }
  }
  return nullptr;
}

void BM_LoadChasingWolves(benchmark::State& state) {
  const auto wolves = static_cast<int>(state.range(0));
  const BenchFolder folder("wolves-" + std::to_string(wolves));
  std::filesystem::copy(kContent, folder.path(), std::filesystem::copy_options::recursive);
  json sandbox;
  std::ifstream(kContent / "scenes/Sandbox.json") >> sandbox;
  json* list = nullptr;
  const json* wolf = findNamed(sandbox["objects"], "Wolf", list);
  if (wolf == nullptr) {
    throw std::runtime_error("the Sandbox has no Wolf to copy");
  }
  // Copied by value because push_back may move the array's elements, which would leave `wolf`
  // dangling.
  const json original = *wolf;
  // Starts at 1 because the original counts as the first wolf.
  for (int i = 1; i < wolves; ++i) {
    json copy = original;
    copy["name"] = "Wolf" + std::to_string(i);
    // Rows of 100, a metre apart: wolf 250 stands at x = -30 + 50 = 20, z = -20 - 2 = -22.
    copy["transform"]["position"] = {-30 + i % 100, 1.0, -20 - i / 100};
    list->push_back(std::move(copy));
  }
  const std::string text = sandbox.dump(1);
  // Must follow the folder copy, which would otherwise meet this file already in place.
  folder.write("scenes/Sandbox.json", text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        engine::ContentLoader::load(folder.path(), {STAGBOW_GENERATED_CONTENT}));
  }
  state.counters["wolves"] = wolves;
  // Counts the Sandbox file alone; the rest of the copied content is the same at each size.
  reportSize(state, text.size());
}
BENCHMARK(BM_LoadChasingWolves)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A scene of `objects` plain objects side by side.
void BM_LoadFlatObjects(benchmark::State& state) {
  const auto objects = static_cast<int>(state.range(0));
  const BenchFolder folder("flat-" + std::to_string(objects));
  folder.write("build.json",
               R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
  std::string scene = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    // The std::string is needed for the joining: two plain character pointers can't be added.
    scene += (i == 0 ? "" : ",") + std::string(R"({"name": "o)") + std::to_string(i) +
             R"(", "transform": {"position": [0, 1, 0]}})";
  }
  scene += "]}";
  folder.write("scenes/Start.json", scene);
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::ContentLoader::load(folder.path()));
  }
  reportSize(state, scene.size());
}
BENCHMARK(BM_LoadFlatObjects)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// An animation clip of `bones` bones, each with a key of each kind.
void BM_LoadClipBones(benchmark::State& state) {
  const auto bones = static_cast<int>(state.range(0));
  const BenchFolder folder("bones-" + std::to_string(bones));
  folder.write("build.json",
               R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
  // An empty scene, so that only the clip grows between sizes.
  folder.write("scenes/Start.json", R"({"objects": []})");
  std::string clip = R"({"length": 1, "wrapMode": "Loop", "bones": {)";
  for (int i = 0; i < bones; ++i) {
    // The number makes each key of the JSON object distinct; repeated keys would not count as
    // separate bones. Bone 1 begins with ,"b1".
    clip +=
        (i == 0 ? "\"b" : ",\"b") + std::to_string(i) +
        R"(": {"position": [[0, 0, 0, 0]], "rotation": [[0, 0, 0, 0]], "scale": [[0, 1, 1, 1]]})";
  }
  clip += "}}";
  folder.write("assets/many.clip.json", clip);
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::ContentLoader::load(folder.path()));
  }
  reportSize(state, clip.size());
}
BENCHMARK(BM_LoadClipBones)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
