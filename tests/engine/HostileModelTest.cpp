// glTF models a hostile or careless modder could write, each a few hundred bytes to a few
// kilobytes: every row ends in a content error naming the file and what is wrong, or in a
// sound load; none reads past a buffer, runs out of stack or memory, or takes long.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "support/ContentFolder.h"

namespace test {
namespace {

using nlohmann::json;

// Three positions (0,0,0) (1,0,0) (0,1,0), then the indices 0 1 2: 44 bytes.
constexpr const char* kTriangle =
    "data:application/octet-stream;base64,"
    "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

// One triangle on node 0, the scene's only root.
json triangle() {
  // The sound model that most rows change in one place. View 0 covers bytes 0 to 35, three
  // positions of three 4-byte floats; view 1 covers bytes 36 to 41, three 2-byte indices; the last
  // two bytes of the 44 are padding.
  return json::parse(R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Body", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "buffers": [{"byteLength": 44, "uri": ")" +
                     std::string(kTriangle) + R"("}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})");
}

// Applies the change to a new copy of the triangle, so rows cannot affect one another.
std::string text(const std::function<void(json&)>& change) {
  json m = triangle();
  change(m);
  return m.dump();
}

// `depth` arrays, each inside the one before, under the model's "extras".
std::string deep(int depth) {
  std::string m = triangle().dump();
  // Goes in just before the closing brace of the finished text. Working on the text means the test
  // never builds a deeply nested json value itself.
  m.insert(m.size() - 1, ",\"extras\":" + std::string(static_cast<std::size_t>(depth), '[') +
                             std::string(static_cast<std::size_t>(depth), ']'));
  return m;
}

// A binary model: the 12-byte header, then the JSON as its only chunk; `length` as the header
// gives it (the file's own length when 0).
std::string binary(std::string jsonText, std::uint32_t length = 0) {
  // Chunks of a binary glTF are aligned to 4 bytes, and spaces at the end do not change the JSON.
  while (jsonText.size() % 4 != 0) {
    jsonText += ' ';
  }
  std::string out;
  auto le = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out += static_cast<char>(v >> (8 * i) & 0xff);
    }
  };
  out += "glTF";
  le(2);
  // The 20 bytes are the file header of 12 and the chunk's own head of 8: its length and its type.
  le(length != 0 ? length : static_cast<std::uint32_t>(20 + jsonText.size()));
  le(static_cast<std::uint32_t>(jsonText.size()));
  out += "JSON";
  return out + jsonText;
}

// Nodes 0 .. count-1, each the only child of the one before.
void chain(json& m, int count) {
  // Replaces the nodes, and with them the one that showed the mesh, so a caller that wants the
  // mesh shown has to set it again afterwards.
  m["nodes"] = json::array();
  for (int i = 0; i < count; ++i) {
    json node = {{"name", "n" + std::to_string(i)}};
    if (i + 1 < count) {
      node["children"] = {i + 1};
    }
    m["nodes"].push_back(node);
  }
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The suffix has to suit the bytes that `file` returns: ".glb" for those from binary().
struct Case {
  const char* name;
  std::function<std::string()> file;
  const char* expected;  // in the content error; "loaded" when the load succeeds
  bool shown = true;     // whether a scene shows the model
  const char* suffix = ".gltf";
};

class HostileModelTest : public ::testing::TestWithParam<Case> {};

// Writes the one model as asset "m", loads the folder and reduces the result to a string: the
// error's message, or "loaded" when nothing was thrown. Success and failure rows can then share
// one comparison.
TEST_P(HostileModelTest, EndsInAContentErrorNamingTheFileOrLoads) {
  const Case& c = GetParam();
  ContentFolder content;
  content.write("build.json",
                R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
  content.write(std::string("assets/m") + c.suffix, c.file());
  // A scene that names the model makes the load read its geometry; with no objects, the model is
  // only checked.
  content.write("scenes/Start.json",
                c.shown ? R"({"objects": [{"name": "Shown", "components": [{"type": "MeshRenderer",
                                                                          "model": "m"}]}]})"
                        : R"({"objects": []})");
  std::string outcome = "loaded";
  try {
    engine::ContentLoader::load(content.path());
  } catch (const engine::ContentError& e) {
    outcome = e.what();
    // Checked for every error, whatever the row expects, so a message that leaves out the file
    // fails even when its reason is right.
    EXPECT_NE(outcome.find(std::string("assets/m") + c.suffix), std::string::npos) << outcome;
  }
  EXPECT_NE(outcome.find(c.expected), std::string::npos) << outcome;
}

// 2^62 + 1 positions 12 bytes apart: the end of the last wraps round to 12 bytes.
constexpr std::uint64_t kWrappingCount = (std::uint64_t{1} << 62) + 1;

INSTANTIATE_TEST_SUITE_P(
    Models, HostileModelTest,
    ::testing::Values(
        Case{"sound", [] { return triangle().dump(); }, "loaded"},
        Case{"positionCountWraps",
             [] { return text([](json& m) { m["accessors"][0]["count"] = kWrappingCount; }); },
             "POSITION runs past its buffer"},
        Case{"indexCountWraps",
             [] {
               // At 2 bytes an index, 2^63 + 1 of them take 2^64 + 2 bytes, which wraps to 2 in 64
               // bits and would seem to fit the view of 6.
               return text(
                   [](json& m) { m["accessors"][1]["count"] = (std::uint64_t{1} << 63) + 1; });
             },
             "indices run past their buffer"},
        Case{"offsetWraps",
             [] {
               // The offset is 2^64 - 16. Adding the 36 bytes of the positions wraps to 20, which
               // would seem to lie inside the view.
               return text(
                   [](json& m) { m["accessors"][0]["byteOffset"] = ~std::uint64_t{0} - 15; });
             },
             "POSITION runs past its buffer"},
        Case{"viewPastTheBuffer",
             [] { return text([](json& m) { m["bufferViews"][0]["byteOffset"] = 40; }); },
             "POSITION runs past its buffer"},
        Case{"nestedDeep", [] { return deep(100000); }, "nested more than 512 deep"},
        Case{"binaryNestedDeep", [] { return binary(deep(100000)); }, "nested more than 512 deep",
             true, ".glb"},
        Case{"binarySound", [] { return binary(triangle().dump()); }, "loaded", true, ".glb"},
        Case{"binaryLengthLies", [] { return binary(triangle().dump(), 1u << 30); },
             "the header gives a length of 1073741824 bytes", true, ".glb"},
        Case{"binaryChunkPastTheEnd",
             [] {
               // Bytes 12 to 15 hold the chunk's length, lowest byte first. Setting the lower two
               // to ff makes it claim 65535 bytes, far more than this small file has.
               std::string b = binary(triangle().dump());
               b[12] = '\xff';
               b[13] = '\xff';
               return b;
             },
             "the first chunk must be the JSON, within the file", true, ".glb"},
        Case{"nodeFannedOut",
             [] {
               return text([](json& m) {
                 // Node 1 is named twice by the same parent. If that were allowed, every level
                 // that did it would double the nodes to visit: 20 levels would already make
                 // 1048576.
                 m["nodes"][0]["children"] = {1, 1};
                 m["nodes"].push_back({{"name", "Leaf"}});
               });
             },
             "names node 1, which already has a parent"},
        Case{"nodeItsOwnChild",
             [] { return text([](json& m) { m["nodes"][0]["children"] = {0}; }); },
             "names node 0, which already has a parent"},
        Case{"rootInACycle",
             [] {
               return text([](json& m) {
                 // Nodes 0 and 1 are each named as a child just once, so the rule of one parent is
                 // kept; the cycle is caught because the scene's root has a parent.
                 m["nodes"][0]["children"] = {1};
                 m["nodes"].push_back({{"name", "Back"}, {"children", {0}}});
               });
             },
             "names node 0, which has a parent"},
        Case{"rootTwice", [] { return text([](json& m) {
                                 m["scenes"][0]["nodes"] = {0, 0};
                               }); },
             "names node 0 twice"},
        Case{"childThatIsNoNode",
             [] { return text([](json& m) { m["nodes"][0]["children"] = {7}; }); },
             "names 7, which is not a node of the model"},
        Case{"manyNodes",
             [] {
               return text([](json& m) {
                 for (int i = 0; i < 5000; ++i) {
                   m["nodes"].push_back(json::object());
                 }
               });
             },
             "\"nodes\" holds 5001; a model holds at most 4096"},
        Case{"chainTooDeep",
             [] {
               return text([](json& m) {
                 // One node more than the limit of 100.
                 chain(m, 101);
                 m["nodes"][0]["mesh"] = 0;
               });
             },
             "the nodes are nested more than 100 deep"},
        Case{"manyJoints",
             [] {
               return text([](json& m) {
                 m["skins"] = {{{"joints", json::array()}}};
                 for (int i = 0; i < 2000; ++i) {
                   m["skins"][0]["joints"].push_back(0);
                 }
               });
             },
             "\"skins\"[0] \"joints\" holds 2000; a model holds at most 1024"},
        Case{"manyImages",
             [] {
               return text([](json& m) {
                 for (int i = 0; i < 65; ++i) {
                   // The first push turns the absent "images" into an array. No i.png is written,
                   // so the count has to be refused before any image is looked for.
                   m["images"].push_back({{"uri", "i.png"}});
                 }
               });
             },
             "\"images\" holds 65; a model holds at most 64"},
        Case{
            "meshShownByEveryNode",
            [] {
              // 999 vertices on each of 4,000 nodes: twice what a model may hold.
              return text([](json& m) {
                // Base64 holds 3 bytes in 4 characters, so 16000 of them give 12000 bytes, enough
                // for the 11988 that 999 positions of 12 bytes need.
                m["buffers"][0] = {
                    {"byteLength", 12000},
                    {"uri", "data:application/octet-stream;base64," + std::string(16000, 'A')}};
                m["bufferViews"] = {{{"buffer", 0}, {"byteLength", 12000}}};
                m["accessors"] = {
                    {{"bufferView", 0}, {"componentType", 5126}, {"count", 999}, {"type", "VEC3"}}};
                // The accessor list now has one entry, so the old reference to accessor 1 would be
                // wrong. Without indices the vertices are taken three at a time, and 999 makes 333
                // whole triangles.
                m["meshes"][0]["primitives"][0].erase("indices");
                m["nodes"] = json::array();
                m["scenes"][0]["nodes"] = json::array();
                // 4000 nodes stay under the limit of 4096, and as separate roots they break no
                // rule on parents or depth. Only the total is too large: 4000 x 999 is 3996000
                // vertices from one small buffer.
                for (int i = 0; i < 4000; ++i) {
                  m["nodes"].push_back({{"mesh", 0}});
                  m["scenes"][0]["nodes"].push_back(i);
                }
              });
            },
            "the model's parts hold more than 2097152 vertices"},
        // A stray model that no scene shows is checked, never read...
        Case{"unshownWithABadAccessor",
             [] { return text([](json& m) { m["accessors"][0]["count"] = kWrappingCount; }); },
             "loaded", false},
        // ... but what the check sees still fails it.
        Case{"unshownNestedDeep", [] { return deep(100000); }, "nested more than 512 deep", false},
        Case{"unshownFannedOut",
             [] {
               return text([](json& m) {
                 // The same fan-out as in the shown row: the links between nodes are checked even
                 // for a model that no scene uses, while its accessors are not.
                 m["nodes"][0]["children"] = {1, 1};
                 m["nodes"].push_back(json::object());
               });
             },
             "already has a parent", false}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace test
