// Content a hostile or careless author could write: every row stops the load with a content
// error that says what is wrong, and nothing crashes, hangs or reads outside the content folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/ContentFolder.h"

using engine::ContentError;
using engine::ContentLoader;

namespace test {
namespace {

// A component with a single int field, for the row that gives a number too large for it. A scene
// names it by the string set in describe(), and the expected error joins that name and the field's
// as HostileCounter.count.
class HostileCounter : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<HostileCounter>& t) {
    t.name("HostileCounter").field("count", &HostileCounter::count);
  }
  int count = 0;
};

// Initialised before main starts the tests, so the type is registered by the time a row loads a
// scene that names it. The result is kept so that the test can assert it before it goes through
// the rows.
const bool kRegistered = engine::registerComponent<HostileCounter>();

// The sound build list that the cases start from. Its path has to match the scenes/Start.json that
// the tests write or link, or a load would stop for another reason than the one under test.
const char* kBuild = R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})";

// The text is spliced in as it stands, so it must be zero or more JSON objects with commas between
// them. An empty one gives an empty "objects" list, which is a scene that loads.
std::string sceneOf(const std::string& objects) {
  return R"({"objects": [)" + objects + "]}";
}

// `depth` objects, each the only child of the one before; the last holds `innermost`.
std::string chain(int depth, const std::string& innermost = "") {
  // Both halves grow in one loop rather than by recursion, so 10000 levels cost the test no stack.
  // The closing parts are all alike, so their order does not matter: depth 2 gives two openings,
  // then `innermost`, then "]}]}".
  std::string open;
  std::string close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return open + innermost + close;
}

// Each object adds two levels of JSON, its own braces and its "children" array, and the scene adds
// two more. So 150 objects make 302 levels, which pass the limit of 512 for JSON and reach the
// limit of 100 for objects, while 10000 objects already break the JSON limit.
std::string nested(int depth) {
  return sceneOf(chain(depth));
}

// A PNG signature and header chunk that claim a size; no pixels follow.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string s = "\x89PNG\r\n\x1a\n";
  auto be = [&](std::uint32_t v) {
    // PNG stores its numbers with the highest byte first, so the shift runs from 24 down to 0:
    // 16384 is 0x4000 and becomes 00 00 40 00.
    for (int i = 3; i >= 0; --i) {
      s += static_cast<char>((v >> (8 * i)) & 0xff);
    }
  };
  // The length of the chunk's data alone, without its name and checksum: 4 bytes of width, 4 of
  // height and the 5 that follow them.
  be(13);
  s += "IHDR";
  be(width);
  be(height);
  // The length is given because the text holds zero bytes; without it the string would end after
  // the first two.
  s += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  be(0);                                        // checksum, not checked
  return s;
}

std::string wavHeader(std::uint16_t channels, std::uint32_t frequency) {
  std::string s;
  auto le = [&](std::uint32_t v, int bytes) {
    // WAV stores its numbers with the lowest byte first, and only the low `bytes` bytes are
    // written: 8000 is 0x1f40 and becomes 40 1f 00 00 in four bytes.
    for (int i = 0; i < bytes; ++i) {
      s += static_cast<char>((v >> (8 * i)) & 0xff);
    }
  };
  s += "RIFF";
  // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk with its
  // head, 8 for the head of the data chunk, and 4 bytes of sound. The whole file is 48 bytes.
  le(36 + 4, 4);
  s += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(channels, 2);
  le(frequency, 4);
  // Bytes a second, for 16-bit samples. The product is unsigned and wraps at 32 bits: 4000000000 x
  // 1 x 2 is stored as 3705032704. The row for that rate looks for the frequency in the message,
  // not for this field.
  le(frequency * channels * 2, 4);
  le(channels * 2u, 2);
  le(16, 2);
  s += "data";
  le(4, 4);
  le(0, 4);
  return s;
}

using Setup = std::function<void(const ContentFolder& content, const TempDir& outside)>;

// The lambda copies both strings, because the setup runs long after the arguments it was made from
// are gone.
Setup file(const std::string& relative, const std::string& text) {
  return [=](const ContentFolder& content, const TempDir&) { content.write(relative, text); };
}

Setup scene(const std::string& objects) {
  return file("scenes/Start.json", sceneOf(objects));
}

// `relative` in the content folder is a link to `target` in a folder outside it.
Setup linkOut(const std::string& relative, const std::string& target, const std::string& text) {
  return [=](const ContentFolder& content, const TempDir& outside) {
    const auto real = outside / target;
    std::filesystem::create_directories(real.parent_path());
    // An empty text makes the target a folder, not an empty file, so this helper can link folders
    // as well as files.
    if (text.empty()) {
      std::filesystem::create_directories(real);
    } else {
      // The stream is a temporary, so the file is written out and closed at the end of this
      // statement, before the load can follow the link to it.
      std::ofstream(real, std::ios::binary) << text;
    }
    std::filesystem::create_directories((content.path() / relative).parent_path());
    // The test has already written the build list and the start scene, and a link cannot be
    // created over something that exists. Where nothing is there, this does nothing.
    std::filesystem::remove_all(content.path() / relative);
    std::filesystem::create_symlink(real, content.path() / relative);
  };
}

// Runs `a` before `b`, so `b` may build on or replace what `a` wrote. Both are copied into the
// result.
Setup both(const Setup& a, const Setup& b) {
  return [=](const ContentFolder& content, const TempDir& outside) {
    a(content, outside);
    b(content, outside);
  };
}

// An asset goes by its file name without the suffix, so a.skin.json uses "b" and b.skin.json uses
// "a". The two references sit under different styles, so the cycle shows only when whole skins are
// followed.
const char* kSkinA = R"({"button": {"normal": {"background": "b"}}})";
const char* kSkinB = R"({"label": {"normal": {"background": "a"}}})";

// One row: `setup` changes a content folder that would load, so what it changes is the only thing
// wrong. `words` are plain substrings, looked for one by one and in any order.
struct HostileCase {
  const char* what;
  Setup setup;
  std::vector<std::string> words;  // each in the message
};

// Made when the test first runs, not at the start of the test program, which every test pays:
// two cases hold files of over 16 MB.
const std::vector<HostileCase>& hostileCases() {
  // Several numbers are chosen to look valid if they are cut to 32 bits before the range check:
  // 4294967296 becomes build index 0, 4294967298 becomes resolution 2, which suits the four
  // heights beside it, and 4294967316 becomes font size 20. The oversized build list is sound JSON
  // followed by spaces, so its size is all that is wrong with it.
  static const std::vector<HostileCase> kCases = {
      // Files that are not regular, or too large.
      {"a scene file that is a FIFO",
       [](const ContentFolder& content, const TempDir&) {
         // The test has written a regular file here, and mkfifo fails on a path that exists.
         std::filesystem::remove(content.path() / "scenes/Start.json");
         // Opening a FIFO to read waits until something opens it to write, and nothing here does,
         // so a loader that opened it without looking at its type would hang. A failed assertion
         // leaves only this lambda; the test then goes on to the load.
         ASSERT_EQ(::mkfifo((content.path() / "scenes/Start.json").c_str(), 0600), 0);
       },
       {"scenes/Start.json", "a FIFO"}},
      {"a scene file that is a folder",
       [](const ContentFolder& content, const TempDir&) {
         std::filesystem::remove(content.path() / "scenes/Start.json");
         std::filesystem::create_directories(content.path() / "scenes/Start.json");
       },
       {"scenes/Start.json", "folder"}},
      {"a sound that is a FIFO",
       [](const ContentFolder& content, const TempDir&) {
         // The starting content has no assets folder, and mkfifo does not make the folders above
         // its path.
         std::filesystem::create_directories(content.path() / "assets");
         ASSERT_EQ(::mkfifo((content.path() / "assets/s.wav").c_str(), 0600), 0);
       },
       {"assets/s.wav", "a FIFO"}},
      {"a template that is a folder",
       [](const ContentFolder& content, const TempDir&) {
         std::filesystem::create_directories(content.path() / "templates/Big.json");
       },
       {"templates/Big.json", "folder"}},
      {"a build list beyond the size limit",
       file("build.json", std::string(kBuild) + std::string(16 << 20, ' ')),
       {"build.json", "larger than the limit of 16777216 bytes"}},
      {"a skin beyond the size limit",
       file("assets/big.skin.json", std::string(17 << 20, ' ')),
       {"assets/big.skin.json", "larger than the limit of 16777216 bytes"}},
      // Nesting.
      {"objects nested 10000 deep",
       file("scenes/Start.json", nested(10000)),
       {"scenes/Start.json", "nested more than 512 deep"}},
      {"objects nested 150 deep",
       file("scenes/Start.json", nested(150)),
       {"scenes/Start.json", "nested more than 100 deep"}},
      {"templates nested in templates too deep",
       both(file("templates/Deep.json", chain(60)),
            file("templates/Deeper.json", chain(50, R"({"template": "Deep"})"))),
       {"nested more than 100 deep"}},
      // Assets that use each other.
      {"a skin whose background is itself",
       file("assets/a.skin.json", R"({"button": {"normal": {"background": "a"}}})"),
       {"cycle", "a (assets/a.skin.json) uses a"}},
      {"two skins that name each other",
       both(file("assets/a.skin.json", kSkinA), file("assets/b.skin.json", kSkinB)),
       {"cycle", "assets/a.skin.json", "assets/b.skin.json"}},
      // Numbers beyond their range.
      {"a build index beyond 32 bits",
       file("build.json",
            R"({"scenes": [{"index": 4294967296, "name": "Start", "file": "scenes/Start.json"}]})"),
       {"build.json", "build index 4294967296"}},
      {"a build index beyond 64 bits",
       file("build.json", R"({"scenes": [{"index": 18446744073709551615, "name": "Start",
                            "file": "scenes/Start.json"}]})"),
       {"build.json", "18446744073709551615"}},
      {"a terrain resolution beyond 32 bits",
       file("assets/t.terrain.json",
            R"({"size": [1, 1, 1], "resolution": 4294967298, "heights": [0, 0, 0, 0]})"),
       {"assets/t.terrain.json", "\"resolution\" must be a whole number from 2 to 4097"}},
      {"a font size beyond 32 bits",
       file("assets/s.skin.json", R"({"button": {"fontSize": 4294967316}})"),
       {"assets/s.skin.json", "button.fontSize"}},
      {"a position beyond the float range",
       scene(R"({"name": "Far", "transform": {"position": [0, 1e300, 0]}})"),
       {"scenes/Start.json", "/Far", "transform.position", "beyond the range of a float"}},
      {"a float field beyond the float range",
       scene(R"({"name": "Eye", "components": [{"type": "Camera", "fieldOfView": -1e39}]})"),
       {"/Eye", "Camera.fieldOfView", "beyond the range of a float"}},
      {"a whole-number field beyond 64 bits",
       scene(R"({"name": "C", "components": [{"type": "HostileCounter",
              "count": 18446744073709551615}]})"),
       {"/C", "HostileCounter.count", "does not fit in 32 bits"}},
      {"a layer beyond 64 bits",
       scene(R"({"name": "L", "layer": 18446744073709551615})"),
       {"/L", "\"layer\" must be a whole number from 0 to 31"}},
      {"a clip length beyond the float range",
       file("assets/c.clip.json", R"({"length": 1e300})"),
       {"assets/c.clip.json", "\"length\""}},
      {"a model scale beyond the float range",
       file("assets/m.model.json", R"({"parts": [{"shape": "box", "scale": [1, 1e39, 1]}]})"),
       {"assets/m.model.json", "part 1", "beyond the range of a float"}},
      // Image, height map and sound headers.
      {"a 16384 x 16384 image",
       file("assets/huge.png", pngHeader(16384, 16384)),
       {"assets/huge.png", "16384 x 16384", "at most 4096 x 4096"}},
      {"a 16384 x 16384 height map",
       both(file("assets/t.terrain.json", R"({"size": [1, 1, 1], "heightMap": "t.height.png"})"),
            file("assets/t.height.png", pngHeader(16384, 16384))),
       {"assets/t.terrain.json", "t.height.png", "at most 4097 x 4097"}},
      {"a sound of 100 channels",
       file("assets/s.wav", wavHeader(100, 8000)),
       {"assets/s.wav", "100 channels"}},
      {"a sound of 4 GHz",
       file("assets/s.wav", wavHeader(1, 4000000000u)),
       {"assets/s.wav", "4000000000 samples a second"}},
      // Links that lead out of the content folder.
      {"a scene file linked outside",
       linkOut("scenes/Start.json", "Start.json", sceneOf("")),
       {"scenes/Start.json", "leads outside the content folder"}},
      {"the templates folder linked outside",
       linkOut("templates", "templates", ""),
       {"templates", "leads outside the content folder"}},
      {"an asset linked outside",
       linkOut("assets/a.skin.json", "a.skin.json", "{}"),
       {"assets/a.skin.json", "leads outside the content folder"}},
      {"a height map linked outside",
       both(file("assets/t.terrain.json", R"({"size": [1, 1, 1], "heightMap": "t.heights"})"),
            linkOut("assets/t.heights", "t.heights", pngHeader(2, 2))),
       {"assets/t.terrain.json", "t.heights", "leads outside the content folder"}},
      {"a build list linked outside",
       linkOut("build.json", "build.json", kBuild),
       {"build.json", "leads outside the content folder"}},
  };
  return kCases;
}

TEST(HostileContentTest, EachClassOfBadInputIsAContentErrorThatSaysWhy) {
  ASSERT_TRUE(kRegistered);
  for (const auto& c : hostileCases()) {
    SCOPED_TRACE(c.what);
    // Both folders are made anew for each row, so nothing one setup leaves behind can reach the
    // next.
    ContentFolder content;
    TempDir outside;
    content.write("build.json", kBuild);
    content.write("scenes/Start.json", sceneOf(""));
    // Must come after the two writes above, since many rows replace one of those files.
    c.setup(content, outside);
    try {
      ContentLoader::load(content.path());
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      for (const std::string& word : c.words) {
        EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
      }
    }
  }
}

// Links that stay inside the content folder are content like any other file.
TEST(HostileContentTest, LinksInsideTheContentFolderAreFollowed) {
  ContentFolder content;
  content.write("build.json", kBuild);
  content.write("real/Start.json", sceneOf(R"({"name": "Here"})"));
  std::filesystem::create_directories(content.path() / "scenes");
  std::filesystem::create_symlink(content.path() / "real/Start.json",
                                  content.path() / "scenes/Start.json");
  content.write("real/dot.skin.json", "{}");
  std::filesystem::create_directories(content.path() / "assets");
  // A relative target is read from the folder the link is in, so "../real" goes from assets up to
  // the content folder and down again. The scene link above covers a target given by its path from
  // content.path().
  std::filesystem::create_symlink("../real/dot.skin.json", content.path() / "assets/dot.skin.json");
  const engine::Content loaded = ContentLoader::load(content.path());
  EXPECT_TRUE(loaded.assets->get("dot"));
}

// An image that no scene uses is checked from its header at load, not decoded.
TEST(HostileContentTest, AnUnusedImageIsCheckedButNotDecodedAtLoad) {
  ContentFolder content;
  content.write("build.json", kBuild);
  content.write("scenes/Start.json", sceneOf(""));
  content.write("assets/unused.png", pngHeader(64, 64));  // a valid header, no pixels
  const engine::Content loaded = ContentLoader::load(content.path());
  // The load above passed on the header alone; asking for the asset is what starts the decoding,
  // and there are no pixels to decode.
  EXPECT_THROW(loaded.assets->get("unused"), ContentError);  // decoding it fails
}

}  // namespace
}  // namespace test
