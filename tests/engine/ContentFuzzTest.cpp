#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Random.h"
#include "support/ContentFolder.h"

using engine::ContentError;
using nlohmann::json;
using test::ContentFolder;

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";

// Values of every JSON type, to put where the content expects another.
json someValue(engine::Random& r) {
  switch (r.range(0, 8)) {
    case 0:
      return nullptr;
    case 1:
      return true;
    case 2:
      return r.range(-3, 40);
    case 3:
      return 1e300;
    case 4:
      return "/Player";
    case 5:
      return json::array({1, "x", nullptr});
    case 6:
      return json::object({{"template", 7}});
    default:
      return json::object({{"name", 5}});
  }
}

// Changes one value somewhere in the tree: another type, a removed key or an added one.
void mutate(json& j, engine::Random& r) {
  json* node = &j;
  for (int depth = 0; depth < 12 && (node->is_object() || node->is_array()) && !node->empty();
       ++depth) {
    if (r.range(0, 4) == 0) {
      break;
    }
    const int pick = r.range(0, static_cast<int>(node->size()));
    if (node->is_array()) {
      node = &(*node)[static_cast<std::size_t>(pick)];
    } else {
      auto it = node->begin();
      std::advance(it, pick);
      node = &it.value();
    }
  }
  const int what = r.range(0, 4);
  if (what == 0 && node->is_object() && !node->empty()) {
    node->erase(node->begin());
  } else if (what == 1 && node->is_object()) {
    (*node)["name"] = someValue(r);
  } else if (what == 2 && node->is_object()) {
    (*node)["name"] = someValue(r);
    (*node)["bogus"] = someValue(r);
  } else {
    *node = someValue(r);
  }
}

// Broken content of every shape stops with a ContentError; nothing else escapes the loader.
TEST(ContentFuzzTest, MutatedScenesAndTemplatesNeverEscapeAsAnythingButAContentError) {
  const json scene = json::parse(readFile(kContent / "scenes/Sandbox.json"));
  const json deer = json::parse(readFile(kContent / "templates/Deer.json"));
  engine::Random random(2024);
  int loaded = 0;
  int refused = 0;
  for (int round = 0; round < 150; ++round) {
    ContentFolder folder;
    std::filesystem::copy(kContent, folder.path(), std::filesystem::copy_options::recursive);
    json s = scene;
    json t = deer;
    for (int n = random.range(1, 4); n > 0; --n) {
      mutate(random.range(0, 2) == 0 ? s : t, random);
    }
    folder.write("scenes/Sandbox.json", s.dump());
    folder.write("templates/Deer.json", t.dump());
    try {
      engine::ContentLoader::load(folder.path(), {STAGBOW_GENERATED_CONTENT});
      ++loaded;
    } catch (const ContentError&) {
      ++refused;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
  EXPECT_GT(refused, 0);
}

// Asset files of every JSON kind, mutated, give a ContentError or load.
TEST(ContentFuzzTest, MutatedAssetFilesGiveAContentError) {
  const struct {
    const char* file;
    json original;
  } kFiles[] = {
      {"assets/hud.skin.json", json::parse(readFile(kContent / "assets/hud.skin.json"))},
      {"assets/fuzz.clip.json",
       json::parse(R"({"length": 1, "wrapMode": "Loop", "bones": {"Bip01": {"position":
                      [[0, 0, 1, 0], [1, 0, 2, 0]], "rotation": [[0, 0, 90, 0]]}}})")},
      {"assets/fuzz.terrain.json",
       json::parse(R"({"size": [10, 2, 10], "resolution": 2, "heights": [0, 0.5, 1, 0.2]})")},
  };
  engine::Random random(99);
  for (const auto& f : kFiles) {
    for (int round = 0; round < 60; ++round) {
      ContentFolder folder;
      json j = f.original;
      for (int n = random.range(1, 4); n > 0; --n) {
        mutate(j, random);
      }
      folder.write(f.file, j.dump());
      try {
        engine::AssetLibrary library(folder.path());
        library.loadAll();
      } catch (const ContentError&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << f.file << " round " << round << ": " << e.what();
      }
    }
  }
}

// Bytes cut or changed anywhere in a file give a ContentError too.
TEST(ContentFuzzTest, DamagedFileBytesGiveAContentError) {
  const std::string text = readFile(kContent / "templates/Wolf.json");
  engine::Random random(7);
  for (int round = 0; round < 150; ++round) {
    ContentFolder folder;
    std::filesystem::copy(kContent, folder.path(), std::filesystem::copy_options::recursive);
    std::string damaged = text;
    const auto at = static_cast<std::size_t>(random.range(0, static_cast<int>(damaged.size())));
    if (random.range(0, 2) == 0) {
      damaged.resize(at);
    } else {
      damaged[at] = "{}[],:\"0x\\"[random.range(0, 10)];
    }
    folder.write("templates/Wolf.json", damaged);
    try {
      engine::ContentLoader::load(folder.path(), {STAGBOW_GENERATED_CONTENT});
    } catch (const ContentError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
}

}  // namespace
