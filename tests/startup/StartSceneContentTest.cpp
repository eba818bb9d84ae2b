// Start-up content that cannot work as written stops the load with a message naming the field.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "support/ContentFolder.h"

namespace test {
namespace {

// Each row's objects are written out as a start scene and loaded from disk, so the real loader has
// to reject them. The rows break one rule each: a reference outside the owner's tree, or a
// required field left out or empty.
TEST(StartSceneContentTest, MisplacedOrMissingPartsAreContentErrors) {
  const struct {
    const char* name;
    const char* objects;
    const char* message;
  } cases[] = {
      {"canvas outside the gate's tree",
       R"({"name": "Gate", "components": [{"type": "OpenInternetCanvas",
            "InternetCheckCanvas": "/Canvas"}]}, {"name": "Canvas"})",
       "\"InternetCheckCanvas\" must sit in the gate's own tree"},
      {"gate without its canvas",
       R"({"name": "Gate", "components": [{"type": "OpenInternetCanvas"}]})",
       "the gate needs its \"InternetCheckCanvas\""},
      {"dialogue outside the guard's tree",
       R"({"name": "Guard", "components": [{"type": "CheckMemoryDevice",
            "LowMemoryDialogue": "/Dialogue"}]}, {"name": "Dialogue"})",
       "\"LowMemoryDialogue\" must sit in the guard's own tree"},
      {"launcher without an action",
       R"({"name": "Guard", "components": [{"type": "ActionLauncher", "action": ""}]})",
       "an action launcher needs an \"action\""},
      {"privacy without its canvas",
       R"({"name": "Menu", "components": [{"type": "PrivacyCanvas"}]})",
       "the privacy canvas needs its \"privacyCanvas\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContentFolder content;
    content.write("build.json",
                  R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})");
    // The row is spliced into the array as it stands, so it may hold several objects separated by
    // commas. The first row makes Gate and Canvas two roots, which puts the canvas outside the
    // gate's tree.
    content.write("scenes/Start.json", std::string(R"({"objects": [)") + c.objects + "]}");
    try {
      engine::ContentLoader::load(content.path());
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining rows
      // still run.
      ADD_FAILURE() << "the content loaded";
    } catch (const engine::ContentError& e) {
      // A substring match leaves the loader free to put further details around the message.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace test
