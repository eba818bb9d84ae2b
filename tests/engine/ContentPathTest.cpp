#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "support/ContentFolder.h"

namespace test {
namespace {

// Every path that a content file names goes through one confinement: each kind of file is
// tried with the same paths, which must stay inside the content (and, for a height map, beside
// its terrain file).
enum class Kind { SceneFile, HeightMap };

// Loads a content folder whose scene file or height map is named `path`; the content error,
// or "" when it loads.
std::string loadNaming(Kind kind, const std::string& path) {
  ContentFolder folder;
  const std::string scene = kind == Kind::SceneFile ? path : "scenes/Start.json";
  folder.write("build.json",
               R"({"scenes": [{"index": 0, "name": "Start", "file": ")" + scene + "\"}]}");
  folder.write("scenes/Start.json", R"({"objects": []})");
  if (kind == Kind::HeightMap) {
    folder.write("assets/hills.terrain.json",
                 R"({"size": [10, 5, 10], "heightMap": ")" + path + "\"}");
    const std::uint8_t grey[] = {0, 255, 51, 102};
    EXPECT_NE(stbi_write_png((folder.path() / "assets/hills.height.png").c_str(), 2, 2, 1, grey, 2),
              0);
  }
  try {
    engine::ContentLoader::load(folder.path());
    return "";
  } catch (const engine::ContentError& e) {
    return e.what();
  }
}

TEST(ContentPathTest, NamedFilesStayInsideTheContentFolder) {
  const struct {
    Kind kind;
    const char* path;
    const char* error;  // "" when the path is accepted
  } kCases[] = {
      {Kind::SceneFile, "scenes/../scenes/Start.json", ""},
      {Kind::SceneFile, "../elsewhere.json",
       "build.json: scene 0: \"../elsewhere.json\" is not a path inside the content folder"},
      {Kind::SceneFile, "scenes/../../elsewhere.json",
       "build.json: scene 0: \"scenes/../../elsewhere.json\" is not a path inside the content "
       "folder"},
      {Kind::SceneFile, "/etc/passwd",
       "build.json: scene 0: \"/etc/passwd\" is not a path inside the content folder"},
      {Kind::SceneFile, "", "build.json: scene 0: \"\" is not a path inside the content folder"},
      {Kind::HeightMap, "maps/../hills.height.png", ""},
      {Kind::HeightMap, "../assets/hills.height.png",
       "assets/hills.terrain.json: \"../assets/hills.height.png\" must name a file beside this "
       "one"},
      {Kind::HeightMap, "maps/../../build.json",
       "assets/hills.terrain.json: \"maps/../../build.json\" must name a file beside this one"},
      {Kind::HeightMap, "/etc/passwd",
       "assets/hills.terrain.json: \"/etc/passwd\" must name a file beside this one"},
      {Kind::HeightMap, "", "assets/hills.terrain.json: \"\" must name a file beside this one"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.kind == Kind::SceneFile ? "scene file " : "height map ") + c.path);
    EXPECT_EQ(loadNaming(c.kind, c.path), c.error);
  }
}

}  // namespace
}  // namespace test
