/*
 * Writes small image, sound, animation, terrain and skin files into a content folder, opens an
 * AssetLibrary on it and checks what comes out. The files must be on disk before the library is
 * built, because its constructor already looks through the folder and rejects clashing names.
 * Broken content surfaces as a ContentError whose text starts with the file's path, while a
 * missing or broken resource only gives an empty result, with a log line if it is broken.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/TerrainData.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiSkin.h"
#include "support/ContentFolder.h"

using engine::AssetLibrary;
using engine::ContentError;
using test::ContentFolder;

namespace {

// Rows are packed without padding, so the stride is w * channels and `pixels` must hold w * h *
// channels bytes: a 2 x 1 RGBA image takes 8. The encoder gets no buffer size and would read past
// the end of a shorter vector. A failed ASSERT_NE returns from this helper only; the calling test
// is marked as failed but runs on.
void writePng(const std::filesystem::path& file, int w, int h, int channels,
              const std::vector<std::uint8_t>& pixels) {
  std::filesystem::create_directories(file.parent_path());
  ASSERT_NE(stbi_write_png(file.c_str(), w, h, channels, pixels.data(), w * channels), 0);
}

// Builds a whole 16-bit PCM WAV file in memory, with 44 bytes ahead of the first sample: 12 of
// RIFF header, 24 of format chunk and 8 of data chunk header. Samples are interleaved, so four
// values with two channels make two frames.
std::string wav16(int frequency, int channels, const std::vector<std::int16_t>& samples) {
  // Appends the lowest byte first whatever the host's byte order: 8000 (0x1F40) in four bytes
  // becomes 40 1F 00 00.
  auto le = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  std::string fmt;
  // Format code 1 marks uncompressed PCM.
  le(fmt, 1, 2);
  le(fmt, static_cast<std::uint32_t>(channels), 2);
  le(fmt, static_cast<std::uint32_t>(frequency), 4);
  // Bytes per second: 8000 Hz in stereo gives 8000 * 2 * 2 = 32000.
  le(fmt, static_cast<std::uint32_t>(frequency * channels * 2), 4);
  le(fmt, static_cast<std::uint32_t>(channels * 2), 2);
  le(fmt, 16, 2);
  std::string data;
  // The cast keeps the bit pattern of negative samples: -32768 becomes 0x8000, written as 00 80.
  for (std::int16_t s : samples)
    le(data, static_cast<std::uint16_t>(s), 2);
  std::string out = "RIFF";
  // The RIFF size counts what follows this field: "WAVE", two 8-byte chunk headers and both chunk
  // bodies. Four samples give 4 + 8 + 16 + 8 + 8 = 44 in a file of 52 bytes.
  le(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
  // The trailing space belongs to the four-character chunk id.
  out += "WAVEfmt ";
  le(out, static_cast<std::uint32_t>(fmt.size()), 4);
  out += fmt + "data";
  le(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

class AssetFormatsTest : public ::testing::Test {
 protected:
  ContentFolder content;
};

// Assets are asked for by file name without folder or endings: assets/ui/dot.png is "dot" and
// assets/archer.clip.json is "archer". A dynamic cast to the wrong kind gives null, so each
// ASSERT_TRUE also checks the kind.
TEST_F(AssetFormatsTest, EachKindLoadsFromItsFile) {
  writePng(content.path() / "assets/ui/dot.png", 2, 1, 4, {255, 0, 0, 255, 0, 0, 255, 128});
  content.write("assets/sounds/shot.wav", wav16(8000, 2, {0, 16384, -32768, 32767}));
  // A position key reads [time, x, y, z]. The key at 1 s stands before the one at 0 s, so the
  // loader has to sort them.
  content.write("assets/archer.clip.json", R"({"length": 1.5, "wrapMode": "Loop",
    "bones": {"Bip01/Bip01 Spine": {"position": [[1, 0, 2, 0], [0, 0, 1, 0]],
                                     "rotation": [[0, 0, 90, 0]]}}})");
  content.write("assets/flat.terrain.json",
                R"({"size": [100, 20, 100], "resolution": 2, "heights": [0, 0.5, 1, 0.25]})");
  writePng(content.path() / "assets/hills.height.png", 2, 2, 1, {0, 255, 51, 102});
  content.write("assets/hills.terrain.json",
                R"({"size": [10, 5, 10], "heightMap": "hills.height.png"})");
  content.write("assets/hud.skin.json", R"({"button": {"fontSize": 30},
    "customStyles": [{"name": "fire", "alignment": "MiddleCenter",
                      "normal": {"background": "dot", "textColor": [0, 1, 0]}}]})");

  AssetLibrary library(content.path());
  auto dot = std::dynamic_pointer_cast<const engine::Texture>(library.get("dot"));
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->width(), 2);
  EXPECT_EQ(dot->height(), 1);
  EXPECT_EQ(dot->rgba(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

  auto shot = std::dynamic_pointer_cast<const engine::AudioClip>(library.get("shot"));
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->frequency(), 8000);
  EXPECT_EQ(shot->channels(), 2);
  // Samples are scaled by 1/32768: 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays just
  // below 1.
  EXPECT_EQ(shot->samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
  // Length counts frames, not samples: four samples in two channels are two frames.
  EXPECT_FLOAT_EQ(shot->length(), 2.0f / 8000.0f);

  auto clip = std::dynamic_pointer_cast<const engine::AnimationClip>(library.get("archer"));
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  EXPECT_EQ(clip->wrapMode(), engine::WrapMode::Loop);
  ASSERT_EQ(clip->bones().size(), 1u);
  EXPECT_EQ(clip->bones()[0].path, "Bip01/Bip01 Spine");
  EXPECT_EQ(clip->bones()[0].position.front().time, 0.0f);  // sorted by time
  // Halfway between y = 1 at 0 s and y = 2 at 1 s.
  EXPECT_NEAR(engine::AnimationClip::sample(clip->bones()[0].position, 0.5f).y, 1.5f, 1e-5f);

  auto flat = std::dynamic_pointer_cast<const engine::TerrainData>(library.get("flat"));
  ASSERT_TRUE(flat);
  auto hills = std::dynamic_pointer_cast<const engine::TerrainData>(library.get("hills"));
  ASSERT_TRUE(hills);

  auto skin = std::dynamic_pointer_cast<const engine::GuiSkin>(library.get("hud"));
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->button().fontSize, 30);
  EXPECT_EQ(skin->button().alignment, engine::TextAlignment::MiddleCenter);  // default kept
  ASSERT_EQ(skin->customStyleCount(), 1);
  EXPECT_EQ(skin->customStyle(0).name, "fire");
  // Compares pointers: the skin shares the texture that the library handed out as "dot" and holds
  // no second copy.
  EXPECT_EQ(skin->customStyle(0).normal.background, dot);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(skin->customStyle(0).normal.textColor, engine::Color(0, 1, 0, 1));
}

TEST_F(AssetFormatsTest, BadAssetFilesNameTheFileAndTheFault) {
  // Each row is one broken file and the start of the message it must cause. The cut WAV would be
  // 44 + 6 = 50 bytes long; keeping 46 leaves one of the three samples its data chunk announces.
  const struct {
    const char* file;
    std::string text;
    const char* message;
  } kCases[] = {
      {"assets/a.png", "not a png", "assets/a.png: not a readable PNG image"},
      {"assets/b.wav", "RIFF....WAVE", "assets/b.wav: the WAV file has no sound data or no format"},
      {"assets/c.wav", wav16(8000, 1, {1, 2, 3}).substr(0, 46),
       "assets/c.wav: a chunk runs past the end of the file"},
      {"assets/d.clip.json", R"({"wrapMode": "Loop"})",
       "assets/d.clip.json: needs a number \"length\""},
      {"assets/e.clip.json", R"({"length": 1, "wrapMode": "Forever"})",
       "assets/e.clip.json: \"wrapMode\" must be"},
      {"assets/f.terrain.json", R"({"size": [1, 1]})", "assets/f.terrain.json: \"size\" must be"},
      {"assets/g.terrain.json", R"({"size": [1, 1, 1], "heightMap": "../../etc/passwd"})",
       "assets/g.terrain.json: \"../../etc/passwd\" must name a file beside this one"},
      {"assets/h.skin.json", R"({"customStyles": [{"normal": {"background": "nothing"}}]})",
       "assets/h.skin.json: customStyles[0].normal.background: no asset is named \"nothing\""},
      {"assets/i.skin.json", R"({"button": {"fontSize": -2}})",
       "assets/i.skin.json: button.fontSize must be a whole number of pixels"},
      {"assets/j.skin.json", R"({"textReferenceSize": [1280, 0]})",
       "assets/j.skin.json: \"textReferenceSize\" must be [width, height]"},
      {"assets/k.skin.json", R"({"label": {"fitBackground": 1}})",
       "assets/k.skin.json: label.fitBackground must be true or false"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    // A folder for each case, so the error can come only from this case's file.
    ContentFolder folder;
    folder.write(c.file, c.text);
    // Built outside the try block: the faults must show on loading, and an exception from the
    // constructor would fail the test.
    AssetLibrary library(folder.path());
    try {
      library.loadAll();
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // rfind with position 0 can match only at the start, so this is a prefix test and the rest
      // of the message is free to vary.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST_F(AssetFormatsTest, ResourcesLoadByNameAndMissingOnesAreAbsent) {
  writePng(content.path() / "resources/clockBG.png", 1, 1, 4, {1, 2, 3, 4});
  content.write("resources/texBG.png", "broken");
  engine::Log log;
  AssetLibrary library(content.path());
  EXPECT_TRUE(library.resource<engine::Texture>("clockBG", log));
  EXPECT_FALSE(library.resource<engine::Texture>("clockFG", log));
  EXPECT_FALSE(library.resource<engine::AudioClip>("clockBG", log));  // another kind
  EXPECT_TRUE(log.lines().empty());
  // The file exists but cannot be decoded, which is the one case here that logs; the absent name
  // and the wrong kind above stayed silent.
  EXPECT_FALSE(library.resource<engine::Texture>("texBG", log));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("Resource \"texBG\" could not be loaded: resources/texBG.png", 0),
            0u);
  EXPECT_THROW(library.get("clockBG"), ContentError);  // resources are not content assets
}

// Folder and kind do not keep names apart: arrow.png and arrow.wav are both "arrow", and the
// constructor throws before anything is asked for.
TEST_F(AssetFormatsTest, TwoFilesWithOneNameAreAnError) {
  writePng(content.path() / "assets/a/arrow.png", 1, 1, 4, {0, 0, 0, 0});
  content.write("assets/b/arrow.wav", wav16(8000, 1, {0}));
  EXPECT_THROW(AssetLibrary library(content.path()), ContentError);
}

}  // namespace
