#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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

// One triangle on a node that has a child; the buffer is embedded.
const char* kFigure = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Body", "translation": [1, 0, 0], "mesh": 0, "children": [1]},
            {"name": "Hand", "translation": [0, 1, 0]}],
  "meshes": [{"name": "body", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1,
                                              "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";

// The figure as a binary glTF: its JSON without the buffer's uri, then the buffer.
std::string figureGlb() {
  json j = json::parse(kFigure);
  j["buffers"][0].erase("uri");
  std::string text = j.dump();
  text.resize((text.size() + 3) / 4 * 4, ' ');
  std::string bin;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) {
    bin.append(reinterpret_cast<const char*>(&f), sizeof f);
  }
  for (const std::uint16_t i : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{2},
                                std::uint16_t{0}}) {  // three indices, padded
    bin.append(reinterpret_cast<const char*>(&i), sizeof i);
  }
  auto le32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  return "glTF" + le32(2) +
         le32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size())) +
         le32(static_cast<std::uint32_t>(text.size())) + "JSON" + text +
         le32(static_cast<std::uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
}

// Damages a file the ways disks, downloads and attackers do: cut short, bytes changed, or a
// length or size field made huge.
std::string damage(std::string bytes, engine::Random& r) {
  const int size = static_cast<int>(bytes.size());
  switch (r.range(0, 4)) {
    case 0:
      bytes.resize(static_cast<std::size_t>(r.range(0, size)));
      break;
    case 1:
      for (int n = r.range(1, 8); n > 0; --n) {
        bytes[static_cast<std::size_t>(r.range(0, size))] = static_cast<char>(r.range(0, 256));
      }
      break;
    case 2: {  // in the header, where the sizes are
      const auto at = static_cast<std::size_t>(r.range(0, std::min(size, 64) - 3));
      const std::uint32_t kHuge[] = {0xffffffffu, 0x7fffffffu, 0x80000000u, 0x00010000u, 0};
      const std::uint32_t v = kHuge[r.range(0, 5)];
      for (std::size_t k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<char>((v >> (8 * (r.range(0, 2) == 0 ? k : 3 - k))) & 0xff);
      }
      break;
    }
    default:
      bytes.insert(static_cast<std::size_t>(r.range(0, size)),
                   std::string(static_cast<std::size_t>(r.range(1, 64)), '\xff'));
  }
  return bytes;
}

// The two fuzz runs that load the whole content in each of their 150 rounds run in five parts,
// each a test of its own, so that ctest runs them side by side. A part draws all the random
// values of the rounds before its own, so that each round is the one a run of all would make.
constexpr int kRounds = 150;
constexpr int kParts = 5;

class ContentFuzzRoundsTest : public testing::TestWithParam<int> {
 protected:
  int firstRound() const { return GetParam() * kRounds / kParts; }
  int endRound() const { return (GetParam() + 1) * kRounds / kParts; }
};

INSTANTIATE_TEST_SUITE_P(Rounds, ContentFuzzRoundsTest, testing::Range(0, kParts),
                         [](const testing::TestParamInfo<int>& part) {
                           return std::to_string(part.param * kRounds / kParts) + "To" +
                                  std::to_string((part.param + 1) * kRounds / kParts - 1);
                         });

// Broken content of every shape stops with a ContentError; nothing else escapes the loader.
TEST_P(ContentFuzzRoundsTest, MutatedScenesAndTemplatesNeverEscapeAsAnythingButAContentError) {
  const json scene = json::parse(readFile(kContent / "scenes/Sandbox.json"));
  const json deer = json::parse(readFile(kContent / "templates/Deer.json"));
  engine::Random random(2024);
  int loaded = 0;
  int refused = 0;
  for (int round = 0; round < endRound(); ++round) {
    json s = scene;
    json t = deer;
    for (int n = random.range(1, 4); n > 0; --n) {
      mutate(random.range(0, 2) == 0 ? s : t, random);
    }
    if (round < firstRound()) {
      continue;
    }
    ContentFolder folder;
    std::filesystem::copy(kContent, folder.path(), std::filesystem::copy_options::recursive);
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
      {"assets/sword.model.json",
       json::parse(readFile(kContent / "assets/models/sword.model.json"))},
      {"assets/figure.gltf", json::parse(kFigure)},
      {"assets/fuzz.settings.json", json::parse(R"({"storeHost": "play.google.com"})")},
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
TEST_P(ContentFuzzRoundsTest, DamagedFileBytesGiveAContentError) {
  const std::string text = readFile(kContent / "templates/Wolf.json");
  engine::Random random(7);
  for (int round = 0; round < endRound(); ++round) {
    std::string damaged = text;
    const auto at = static_cast<std::size_t>(random.range(0, static_cast<int>(damaged.size())));
    if (random.range(0, 2) == 0) {
      damaged.resize(at);
    } else {
      damaged[at] = "{}[],:\"0x\\"[random.range(0, 10)];
    }
    if (round < firstRound()) {
      continue;
    }
    ContentFolder folder;
    std::filesystem::copy(kContent, folder.path(), std::filesystem::copy_options::recursive);
    folder.write("templates/Wolf.json", damaged);
    try {
      engine::ContentLoader::load(folder.path(), {STAGBOW_GENERATED_CONTENT});
    } catch (const ContentError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
}

// Images, sounds and binary models, damaged, load or give a ContentError, and never read
// outside their bytes (the sanitizer build sees to that).
TEST(ContentFuzzTest, DamagedImagesSoundsAndModelsGiveAContentError) {
  const std::filesystem::path generated =
      std::filesystem::path(STAGBOW_GENERATED_CONTENT) / "assets";
  const struct {
    const char* file;
    const char* name;
    std::string original;
  } kFiles[] = {
      {"assets/fuzz.png", "fuzz", readFile(generated / "ui/bloodOverlay.png")},
      {"assets/fuzz.wav", "fuzz", readFile(generated / "sounds/buttonClick.wav")},
      {"assets/fuzz.glb", "fuzz", figureGlb()},
      {"assets/fuzz.gltf", "fuzz", kFigure},
  };
  engine::Random random(31);
  for (const auto& f : kFiles) {
    ASSERT_FALSE(f.original.empty()) << f.file;
    {
      ContentFolder folder;
      folder.write(f.file, f.original);
      engine::AssetLibrary library(folder.path());
      ASSERT_NO_THROW(library.get(f.name)) << f.file << " does not load undamaged";
    }
    int refused = 0;
    for (int round = 0; round < 120; ++round) {
      ContentFolder folder;
      folder.write(f.file, damage(f.original, random));
      try {
        engine::AssetLibrary library(folder.path());
        library.loadAll();
        library.get(f.name);  // decoded in full, not only checked
      } catch (const ContentError&) {
        ++refused;
      } catch (const std::exception& e) {
        ADD_FAILURE() << f.file << " round " << round << ": " << e.what();
      }
    }
    EXPECT_GT(refused, 0) << f.file;
  }
}

}  // namespace
