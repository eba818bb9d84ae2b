/*
 * Writes small content folders to disk, loads them and checks the world that comes out, or the
 * exact error text when the content is bad. The component types and the asset kind used in the
 * JSON are registered by namespace-scope constants, so they exist before a test runs. The fixture
 * writes a valid folder first; a test may overwrite files in it and then calls start(), which
 * loads the folder, hands the build list and assets to the world and starts scene 0. The table of
 * bad content uses a fresh folder for each case instead, and the last test gives the world a build
 * function directly, without the loader.
 */
#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ContentError.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"

using engine::ContentError;
using engine::ContentLoader;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using test::ContentFolder;

namespace {

// A text asset, so these tests need no image or sound files.
class Note : public engine::Asset {
 public:
  Note(std::string name, std::string body) : Asset(std::move(name)), text(std::move(body)) {}
  std::string text;
};

// The registration runs during static initialisation, and its result is kept so that SetUp can
// assert it.
const bool kNoteKind = engine::AssetLibrary::registerKind(
    ".note", [](const std::string& name, const std::filesystem::path& file, engine::AssetLibrary&) {
      std::ifstream in(file);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A file whose whole text is this word stands for one that fails to decode. It throws a
      // plain runtime_error, without a path, so the tests can check that the file's name is added
      // on the way out as a ContentError.
      if (text == "unreadable") {
        throw std::runtime_error("the note is unreadable");
      }
      return std::make_shared<const Note>(name, text);
    });

// The object that references and buttons point at. Its two operations leave different traces,
// label for hit and level for setLevel, so a test can tell which one ran.
class Target : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Target>& t) {
    t.name("ContentTarget")
        .field("label", &Target::label)
        .operation("hit", &Target::hit)
        .operation("setLevel", &Target::setLevel);
  }
  void hit() { label = "hit"; }
  void setLevel(int n) { level = n; }
  std::string label;
  // Not described as a field, so a scene file cannot set it; a value other than 0 shows that
  // setLevel ran.
  int level = 0;
};

enum class Mode { Walk, Run };

// Has a field for each kind of value the scene JSON is tested with: plain values, vectors, an
// enum, references to objects and components, a list and an asset.
class Everything : public engine::Behaviour {
 public:
  // The names given for mode follow the order of the enumerators, so "Run", the second name, gives
  // Mode::Run. Reordering one without the other would make scenes load the wrong mode.
  static void describe(engine::ComponentTypeBuilder<Everything>& t) {
    t.name("ContentEverything")
        .field("speed", &Everything::speed)
        .field("count", &Everything::count)
        .field("flag", &Everything::flag)
        .field("label", &Everything::label)
        .field("offset", &Everything::offset)
        .field("aim", &Everything::aim)
        .field("tint", &Everything::tint)
        .field("area", &Everything::area)
        .field("turn", &Everything::turn)
        .field("mode", &Everything::mode, {"Walk", "Run"})
        .field("pivot", &Everything::pivot)
        .field("other", &Everything::other)
        .field("target", &Everything::target)
        .field("spawn", &Everything::spawn)
        .field("markers", &Everything::markers)
        .field("note", &Everything::note);
  }
  // Speed, count and label start at values other than zero or empty, so that a loader which
  // cleared unset fields would be noticed.
  float speed = 1;
  int count = 3;
  bool flag = false;
  std::string label = "default";
  engine::Vector3 offset;
  engine::Vector2 aim;
  engine::Color tint;
  engine::Rect area;
  engine::Quaternion turn;
  Mode mode = Mode::Walk;
  Ref<Transform> pivot;
  Ref<SceneObject> other;
  Ref<Target> target;
  // Same type as other, but the scene gives it a template instead of a path, so it refers to an
  // object that is not part of the scene.
  Ref<SceneObject> spawn;
  std::vector<Ref<SceneObject>> markers;
  std::shared_ptr<const Note> note;
};

// Holds a reference into its own template, which a copy must point at its own part.
class Holder : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<Holder>& t) {
    t.name("ContentHolder").field("tip", &Holder::tip);
  }
  Ref<Transform> tip;
};

// The && stops at the first registration that returns false and leaves the later ones undone;
// SetUp then fails on the combined result.
const bool kRegistered = engine::registerComponent<Target>() &&
                         engine::registerComponent<Everything>() &&
                         engine::registerComponent<Holder>();

const char* kBuild = R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})";

// The Player refers to "/Stag", which comes later in the file, so references can be resolved only
// once the later objects exist. The set values differ from the defaults in Everything, which keeps
// a skipped field from passing unnoticed. The override is keyed by component type and changes just
// the enabled flag of the Arrow1 copy.
const char* kScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "ContentEverything",
     "speed": 2.5, "count": 7, "flag": true, "label": "archer",
     "offset": [0.5, 1, -2], "aim": [50, 25], "tint": [1, 0, 0], "area": [0, 0, 10, 20],
     "turn": [0, 180, 0], "mode": "Run",
     "pivot": "/Player/CameraPivot", "other": "/Stag", "target": "/Stag",
     "spawn": {"template": "Arrow"}, "markers": ["/Stag", null, "/Player/CameraPivot"],
     "note": "hello"}],
   "children": [{"name": "CameraPivot", "active": false}]},
  {"name": "Stag", "components": [{"type": "ContentTarget", "label": "stag", "enabled": false}]},
  {"template": "Arrow", "name": "Arrow1", "transform": {"position": [9, 0, 0]},
   "override": {"ContentHolder": {"enabled": false}}}
]})";

// The tip path starts at the template's own root name, "/Arrow", and has to keep working in copies
// whose root has another name, such as Arrow1.
const char* kArrow =
    R"({"name": "Arrow", "components": [{"type": "ContentHolder", "tip": "/Arrow/Tip"}],
  "children": [{"name": "Tip", "transform": {"position": [0, 0, 1]}}]})";

class ContentLoaderTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so missing registrations show up
  // once and not as a string of odd load errors.
  void SetUp() override {
    ASSERT_TRUE(kNoteKind && kRegistered);
    content.write("build.json", kBuild);
    content.write("scenes/Start.json", kScene);
    content.write("templates/Arrow.json", kArrow);
    // The asset is named after the file without its ending: the scene asks for "hello" and gets
    // this text.
    content.write("assets/hello.note", "hi there");
  }
  // Loads whatever the folder holds at the time of the call, so a test must overwrite its files
  // first. The build list and the assets go to the world before start(0), which builds the scene
  // from them.
  engine::World& start() {
    engine::Content c = ContentLoader::load(content.path());
    world.setBuildList(std::move(c.buildList));
    world.setAssets(c.assets);
    world.start(0);
    return world;
  }

  ContentFolder content;
  // Declared after content, so it is destroyed first, while the folder object still exists.
  engine::World world;
};

TEST_F(ContentLoaderTest, BuildsObjectsFieldsReferencesAndTemplates) {
  start();
  Ref<SceneObject> player = world.find("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 3);
  EXPECT_EQ(player->transform().localPosition(), (engine::Vector3{1, 2, 3}));
  // Angles are compared with a tolerance because they are worked out again from a quaternion and
  // may be off by rounding.
  EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(player->transform().localScale(), (engine::Vector3{2, 2, 2}));

  const Everything& e = *player->getComponent<Everything>();
  EXPECT_EQ(e.speed, 2.5f);
  EXPECT_EQ(e.count, 7);
  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.label, "archer");
  EXPECT_EQ(e.offset, (engine::Vector3{0.5f, 1, -2}));
  EXPECT_EQ(e.aim.toString(), "(50.0, 25.0)");
  // The scene gives three numbers for tint; the alpha left out becomes 1.
  EXPECT_EQ(e.tint, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(e.area, (engine::Rect{0, 0, 10, 20}));
  EXPECT_NEAR(e.turn.toEuler().y, 180.0f, 1e-3f);
  EXPECT_EQ(e.mode, Mode::Run);

  Ref<SceneObject> stag = world.find("Stag");
  EXPECT_EQ(e.other, stag);
  EXPECT_EQ(e.target->label, "stag");
  // The reference finds the component although the scene has it disabled.
  EXPECT_FALSE(e.target->enabled());
  EXPECT_EQ(e.pivot->object().name(), "CameraPivot");
  EXPECT_FALSE(e.pivot->object().activeSelf());
  // The null in the middle keeps its place as an empty reference, so the list still has three
  // entries.
  ASSERT_EQ(e.markers.size(), 3u);
  EXPECT_EQ(e.markers[0], stag);
  EXPECT_TRUE(e.markers[1].empty());
  EXPECT_EQ(e.note->text, "hi there");

  // A template referenced by a field stays out of the scene's reach until copied.
  ASSERT_FALSE(e.spawn.empty());
  EXPECT_FALSE(e.spawn->activeInHierarchy());
  SceneObject& copy = world.instantiate(*e.spawn, {0, 5, 0}, engine::Quaternion::identity());
  EXPECT_TRUE(copy.activeInHierarchy());
  const Holder& held = *copy.getComponent<Holder>();
  // Compares addresses, not names: the template's own Tip has the same name, and a reference still
  // pointing there would pass a check by name.
  EXPECT_EQ(&held.tip->object(), &copy.transform().child(0).object());

  // A template instance in the scene: its own reference points inside the instance.
  Ref<SceneObject> arrow = world.find("Arrow1");
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->transform().position(), (engine::Vector3{9, 0, 0}));
  const Holder& instanceHolder = *arrow->getComponent<Holder>();
  EXPECT_EQ(&instanceHolder.tip->object(), &arrow->transform().child(0).object());
  // The override replaced the enabled flag and left the template's tip reference in place, as the
  // line above shows.
  EXPECT_FALSE(instanceHolder.enabled());
}

TEST_F(ContentLoaderTest, UnsetFieldsKeepTheirConstructionDefaults) {
  content.write("scenes/Start.json",
                R"({"objects": [{"name": "A", "components": [{"type": "ContentEverything"}]}]})");
  start();
  const Everything& e = *world.find("A")->getComponent<Everything>();
  EXPECT_EQ(e.speed, 1.0f);
  EXPECT_EQ(e.count, 3);
  EXPECT_EQ(e.label, "default");
  EXPECT_TRUE(e.pivot.empty());
}

// One broken file and the error it must give. The file is either added to a valid folder or
// replaces one of its files.
struct BadContent {
  const char* what;
  const char* file;
  // Null means the text is a scene made by objectWith from the kComponents entry whose key equals
  // what.
  const char* text;
  const char* message;  // the whole ContentError text
};

// Puts the component on a child, so the expected messages must show the whole path, /Player/Bow,
// and not just the object's own name.
std::string objectWith(const std::string& component) {
  return R"({"objects": [{"name": "Player", "children": [{"name": "Bow", "components": [)" +
         component + "]}]}]}";
}

// Messages run from the outside in: file, then object path, then component and field, then the
// reason. A "?" stands in the path for an object whose name is not known at that point. In the
// first case the stray comma comes after one line break, hence the ":2" after the file name.
const BadContent kBadContent[] = {
    {"JSON syntax", "scenes/Start.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "scenes/Start.json:2: not valid JSON: syntax error while parsing object key - unexpected "
     "'}'; expected string literal"},
    {"unknown component type", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: NoSuchThing: unknown component type"},
    {"unknown field", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: ContentEverything.sped: unknown field"},
    {"wrong value type", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: ContentEverything.count: expected a whole number, found a "
     "string"},
    {"dangling reference", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: ContentEverything.pivot: no object at \"/Player/Nope\""},
    {"component missing on the referenced object", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: ContentEverything.target: the object has no Target"},
    {"missing asset", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: ContentEverything.note: no asset is named \"gone\""},
    {"unreadable asset file", "assets/broken.note", "unreadable",
     "assets/broken.note: the note is unreadable"},
    {"bad enum name", "scenes/Start.json", nullptr,
     "scenes/Start.json: /Player/Bow: ContentEverything.mode: \"Fly\" is not one of Walk, Run"},
    {"duplicate build index", "build.json",
     R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"},
                    {"index": 0, "name": "Again", "file": "scenes/Start.json"}]})",
     "build.json: scene 0: duplicate build index 0"},
    {"a gap in the build indices", "build.json",
     R"({"scenes": [{"index": 1, "name": "Start", "file": "scenes/Start.json"}]})",
     "build.json: build index 0 is missing; indices run from 0 without gaps"},
    {"a scene file outside the content folder", "build.json",
     R"({"scenes": [{"index": 0, "name": "Start", "file": "../elsewhere.json"}]})",
     "build.json: scene 0: \"../elsewhere.json\" is not a path inside the content folder"},
    {"unknown template", "scenes/Start.json", R"({"objects": [{"template": "Nope"}]})",
     "scenes/Start.json: /?: no template is named \"Nope\""},
    {"an object whose name is not a string, with an unknown key", "scenes/Start.json",
     R"({"objects": [{"name": 5, "bogus": 1}]})",
     "scenes/Start.json: /?: unknown key \"bogus\" in an object"},
    {"a template instance renamed with a number", "scenes/Start.json",
     R"({"objects": [{"template": "Arrow", "name": 5}]})",
     "scenes/Start.json: /?: \"name\" must be a string, found a number"},
    {"a number beyond a double", "scenes/Start.json",
     R"({"objects": [{"name": "A", "layer": 1e400}]})",
     "scenes/Start.json: not valid JSON: [json.exception.out_of_range.406] number overflow "
     "parsing '1e400'"},
    {"a template that holds itself", "templates/Loop.json",
     R"({"name": "Loop", "children": [{"template": "Loop"}]})",
     "templates/Loop.json: /Loop/?: the template \"Loop\" holds a copy of itself"},
    {"a button bound to an unknown operation", "scenes/Start.json",
     R"({"objects": [{"name": "Stag", "components": [{"type": "ContentTarget"}]},
        {"name": "Ui", "components": [{"type": "Button", "target": "/Stag", "operation": "miss"}]}]})",
     "scenes/Start.json: /Ui: Button: no behaviour of the target has an operation \"miss\""},
    {"a button giving the wrong argument", "scenes/Start.json",
     R"({"objects": [{"name": "Stag", "components": [{"type": "ContentTarget"}]},
        {"name": "Ui", "components": [{"type": "Button", "target": "/Stag", "operation": "setLevel"}]}]})",
     "scenes/Start.json: /Ui: Button: ContentTarget.setLevel takes another kind of argument than "
     "the button gives"},
    {"a button's style without the skin that has it", "scenes/Start.json",
     R"({"objects": [{"name": "Stag", "components": [{"type": "ContentTarget"}]},
        {"name": "Ui", "components": [{"type": "Button", "target": "/Stag", "operation": "hit",
                                       "style": "tapOnly"}]}]})",
     "scenes/Start.json: /Ui: Button: a button's \"style\" needs the \"skin\" that has it"},
    {"a call on live naming an operation its object lacks", "scenes/Start.json",
     R"({"objects": [{"name": "Stag", "components": [{"type": "ContentTarget"},
        {"type": "CallOnLive", "operations": ["hit", "miss"]}]}]})",
     "scenes/Start.json: /Stag: CallOnLive: no other behaviour of the object has an operation "
     "\"miss\" without arguments"},
    {"a call on live naming an operation that takes an argument", "scenes/Start.json",
     R"({"objects": [{"name": "Stag", "components": [{"type": "ContentTarget"},
        {"type": "CallOnLive", "operations": ["setLevel"]}]}]})",
     "scenes/Start.json: /Stag: CallOnLive: no other behaviour of the object has an operation "
     "\"setLevel\" without arguments"},
    {"a call on live naming an operation of another object", "scenes/Start.json",
     R"({"objects": [{"name": "Stag", "components": [{"type": "ContentTarget"}]},
        {"name": "Ui", "components": [{"type": "CallOnLive", "operations": ["hit"]}]}]})",
     "scenes/Start.json: /Ui: CallOnLive: no other behaviour of the object has an operation "
     "\"hit\" without arguments"},
};

// Keys must match the what texts of the rows with null text letter for letter; at() throws for a
// row without an entry, which fails the test.
const std::map<std::string, std::string> kComponents = {
    {"unknown component type", R"({"type": "NoSuchThing"})"},
    {"unknown field", R"({"type": "ContentEverything", "sped": 3})"},
    {"wrong value type", R"({"type": "ContentEverything", "count": "seven"})"},
    {"dangling reference", R"({"type": "ContentEverything", "pivot": "/Player/Nope"})"},
    {"component missing on the referenced object",
     R"({"type": "ContentEverything", "target": "/Player"})"},
    {"missing asset", R"({"type": "ContentEverything", "note": "gone"})"},
    {"bad enum name", R"({"type": "ContentEverything", "mode": "Fly"})"},
};

TEST_F(ContentLoaderTest, BadContentStopsTheLoadWithOneMessage) {
  for (const BadContent& bad : kBadContent) {
    SCOPED_TRACE(bad.what);
    ContentFolder folder;
    folder.write("build.json", kBuild);
    // An empty scene is valid, so the bad file is the one thing that can stop the load, even an
    // asset or a template that no scene refers to.
    folder.write("scenes/Start.json", R"({"objects": []})");
    folder.write("templates/Arrow.json", kArrow);
    const std::string text = bad.text ? bad.text : objectWith(kComponents.at(bad.what));
    // Written last, so that it replaces the valid build.json or Start.json when the case is about
    // one of those.
    folder.write(bad.file, text);
    try {
      ContentLoader::load(folder.path());
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // The full text is compared, so rewording a message in the engine, or a change in the JSON
      // library's own wording, needs the table changed too.
      EXPECT_EQ(std::string(e.what()), bad.message);
    }
  }
}

// The same broken note gives a different message when a field asks for it: the field's place comes
// first and the asset file moves to the end in brackets, where the unreferenced note in the table
// is reported under its own file name.
TEST_F(ContentLoaderTest, AFieldNamingABrokenAssetNamesTheFieldAndTheAssetFile) {
  content.write("assets/broken.note", "unreadable");
  content.write("scenes/Start.json",
                objectWith(R"({"type": "ContentEverything", "note": "broken"})"));
  try {
    ContentLoader::load(content.path());
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "scenes/Start.json: /Player/Bow: ContentEverything.note: the note is unreadable "
              "(assets/broken.note)");
  }
}

TEST_F(ContentLoaderTest, AButtonRunsItsBoundOperationOnAClick) {
  content.write("scenes/Start.json", R"({"objects": [
    {"name": "Stag", "components": [{"type": "ContentTarget"}]},
    {"name": "Ui", "components": [
      {"type": "Button", "rect": [100, 100, 200, 50], "target": "/Stag", "operation": "hit"},
      {"type": "Button", "rect": [100, 300, 200, 50], "target": "/Stag",
       "targetType": "ContentTarget", "operation": "setLevel", "argument": "Int", "intArgument": 4}]}]})");
  start();
  world.runFrame(1.0 / 60);
  const Target& target = *world.find("Stag")->getComponent<Target>();
  // Touches come bottom-left up: GUI y 125 on an 800 pixel screen is touch y 675.
  world.input().touchDown(0, {150, 675});
  // Down and up both arrive before the next frame, so that single frame has to see a complete
  // click. The point lies in the first button: x 150 is within 100 to 300 and GUI y 125 within 100
  // to 150.
  world.input().touchUp(0, {150, 675});
  world.runFrame(1.0 / 60);
  EXPECT_EQ(target.label, "hit");
  // Shows that the click did not reach the second button as well.
  EXPECT_EQ(target.level, 0);
  // Touch y 475 is GUI y 800 - 475 = 325, inside the second button's 300 to 350.
  world.input().touchDown(0, {150, 475});
  world.input().touchUp(0, {150, 475});
  world.runFrame(1.0 / 60);
  // The button's intArgument arrived as the parameter of setLevel.
  EXPECT_EQ(target.level, 4);
}

TEST_F(ContentLoaderTest, AFailedRunTimeBuildLeavesNothingBehind) {
  engine::BuildList build;
  build.add("Broken", [](engine::World& w) {
    // Made before the throw, so there is a half-built scene to clear away.
    w.createObject("half");
    throw ContentError({"scenes/Broken.json"}, "went wrong");
  });
  world.setBuildList(std::move(build));
  // Returns normally although the build function throws: the failure goes to the log, with the
  // error's place and reason joined by a colon, and the object made so far is gone.
  world.start(0);
  EXPECT_FALSE(world.find("half"));
  EXPECT_TRUE(
      world.log().contains("Scene \"Broken\" failed to build: scenes/Broken.json: went wrong"));
}

}  // namespace
