// Every screen of the real content, at the screen shapes the game meets (a 16:10 window, a 16:9
// monitor, a 19.5:9 phone's browser, a 4:3 tablet): what it draws stays on the screen, buttons
// have a pressed look, the end panels show the score, the splash's bar follows its timer and
// the character selection's turning models leave the random numbers and the log alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "combat/FireButton.h"
#include "engine/assets/Texture.h"
#include "engine/content/ContentLoader.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Device.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "level/GamePlay.h"
#include "menus/MenuScreens.h"
#include "state/GameState.h"
#include "state/PersistedKeys.h"

namespace test {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
constexpr double kFrame = 1.0 / 60.0;

struct ScreenShape {
  const char* name;
  int width;
  int height;
};

constexpr ScreenShape kShapes[] = {
    {"16:10", 1280, 800}, {"16:9", 1920, 1080}, {"19.5:9", 1688, 780}, {"4:3", 1024, 768}};

// A world with the real content and the generated assets, at one screen size.
class ContentWorld {
 public:
  ContentWorld(int width, int height) {
    GameState::resetToProgramStart();
    engine::Content content = engine::ContentLoader::load(kContent, {STAGBOW_GENERATED_CONTENT});
    world.setAssets(content.assets);
    world.setBuildList(std::move(content.buildList));
    world.screen().setSize(width, height);
  }
  ~ContentWorld() { GameState::resetToProgramStart(); }
  ContentWorld(const ContentWorld&) = delete;
  ContentWorld& operator=(const ContentWorld&) = delete;

  void start(const std::string& scene) {
    const std::optional<int> index = world.buildList().indexOf(scene);
    ASSERT_TRUE(index && world.start(*index)) << scene;
  }
  void run(int frames) { world.runFrames(frames, kFrame); }
  const std::vector<engine::DrawCommand>& drawn() {
    return engine::Gui::of(world).drawList().commands();
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const engine::DrawCommand& c : drawn()) {
      if (c.kind == engine::DrawCommand::Kind::Text) {
        out.push_back(c.text);
      }
    }
    return out;
  }

  engine::World world;
};

// A screen: the scene to start, what to do to it once it runs, and the frames to draw after.
struct Screen {
  const char* name;
  const char* scene;
  std::function<void(engine::World&)> open;
};

void showMenu(engine::World& world, const char* screen) {
  world.find("MenuScreens")->getComponent<MenuScreens>()->Show(screen);
}

const std::vector<Screen>& screens() {
  static const std::vector<Screen> kScreens = {
      {"splash", "Start", [](engine::World&) {}},
      {"main menu", "Menu", [](engine::World&) {}},
      {"character selection", "Menu", [](engine::World& w) { showMenu(w, "CharacterSelection"); }},
      {"level pages", "Menu", [](engine::World& w) { showMenu(w, "LevelPages"); }},
      {"level selection", "GameLevels", [](engine::World&) {}},
      {"level", "Level1", [](engine::World&) {}},
      {"pause dialogue", "Level1", [](engine::World&) { GamePlay::isPause = true; }},
      {"game over", "Level1", [](engine::World&) { GamePlay::playerHealth = 0; }},
      {"level clear", "Level1", [](engine::World& w) { w.find("Animals")->setActive(false); }},
      {"last level clear", "Level5Demo",
       [](engine::World& w) { w.find("Animals")->setActive(false); }},
  };
  return kScreens;
}

// The part of a picture that shows (alpha above a sixteenth), in fractions of its size.
engine::Rect opaquePart(const engine::Texture& t) {
  int left = t.width();
  int top = t.height();
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      if (t.rgba()[(static_cast<std::size_t>(y) * t.width() + x) * 4 + 3] > 16) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) {
    return {0, 0, 0, 0};
  }
  const auto w = static_cast<float>(t.width());
  const auto h = static_cast<float>(t.height());
  return {static_cast<float>(left) / w, static_cast<float>(top) / h,
          static_cast<float>(right + 1 - left) / w, static_cast<float>(bottom + 1 - top) / h};
}

// Where what a command draws lies on the screen, its sides in order whatever the signs of its
// size: for a picture, the part of it that shows.
engine::Rect spanOf(const engine::DrawCommand& c) {
  engine::Rect r = c.rect;
  if (c.texture && c.uv.x == 0 && c.uv.y == 0 && c.uv.width == 1 && c.uv.height == 1) {
    const engine::Rect o = opaquePart(*c.texture);
    r = {r.x + o.x * r.width, r.y + o.y * r.height, o.width * r.width, o.height * r.height};
  }
  return {std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), std::abs(r.width),
          std::abs(r.height)};
}

TEST(ScreensLookTest, EveryButtonAndPictureOfEveryScreenLiesOnTheScreenAtEveryShape) {
  for (const ScreenShape& shape : kShapes) {
    for (const Screen& screen : screens()) {
      SCOPED_TRACE(std::string(screen.name) + " at " + shape.name);
      ContentWorld w(shape.width, shape.height);
      // Character 1 has the HUD's round jump button.
      w.world.store().setString(PersistedKeys::kPlayer, "1");
      w.start(screen.scene);
      w.run(2);
      screen.open(w.world);
      w.run(30);
      int checked = 0;
      for (const engine::DrawCommand& c : w.drawn()) {
        // Texts may run past their boxes; the rotated compass needle turns inside the radar.
        if (c.kind == engine::DrawCommand::Kind::Text || !c.transform.isIdentity()) {
          continue;
        }
        const engine::Rect r = spanOf(c);
        const std::string what = c.texture ? "\"" + c.texture->name() + "\"" : "a rectangle";
        constexpr float kSlack = 0.5f;  // rounding of the fractions
        EXPECT_GE(r.x, -kSlack) << what;
        EXPECT_GE(r.y, -kSlack) << what;
        EXPECT_LE(r.x + r.width, static_cast<float>(shape.width) + kSlack) << what;
        EXPECT_LE(r.y + r.height, static_cast<float>(shape.height) + kSlack) << what;
        ++checked;
      }
      EXPECT_GT(checked, 0) << "nothing was drawn";
    }
  }
}

TEST(ScreensLookTest, EveryButtonStyleHasAPressedLookThatDiffersFromItsNormalOne) {
  ContentWorld w(1280, 800);
  int buttons = 0;
  for (const auto& file : std::filesystem::directory_iterator(kContent / "assets")) {
    const std::string filename = file.path().filename().string();
    const std::string suffix = ".skin.json";
    if (filename.size() <= suffix.size() ||
        filename.compare(filename.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    const std::string name = filename.substr(0, filename.size() - suffix.size());
    const auto skin = std::dynamic_pointer_cast<const engine::GuiSkin>(w.world.assets().get(name));
    ASSERT_TRUE(skin) << name;
    for (int i = 0; i < skin->customStyleCount(); ++i) {
      const engine::GuiStyle& style = skin->customStyle(i);
      if (!style.normal.background) {
        continue;  // labels, tap areas and image buttons draw their content in every state
      }
      SCOPED_TRACE(name + " style " + std::to_string(i) + " \"" + style.name + "\"");
      ++buttons;
      ASSERT_TRUE(style.active.background) << "a held button would vanish";
      ASSERT_TRUE(style.hover.background) << "a button under another finger would vanish";
      EXPECT_NE(style.active.background->rgba(), style.normal.background->rgba());
      // Pressed is darker: less light over the picture's opaque pixels.
      const auto light = [](const engine::Texture& t) {
        double sum = 0;
        double weight = 0;
        for (std::size_t p = 0; p + 3 < t.rgba().size(); p += 4) {
          const double a = t.rgba()[p + 3] / 255.0;
          sum += a * (t.rgba()[p] + t.rgba()[p + 1] + t.rgba()[p + 2]);
          weight += a;
        }
        return weight > 0 ? sum / weight : 0.0;
      };
      EXPECT_LT(light(*style.active.background), light(*style.normal.background));
    }
  }
  EXPECT_GE(buttons, 20);
}

struct EndPanel {
  const char* name;
  std::function<void(engine::World&)> end;
};

TEST(ScreensLookTest, GameOverAndLevelClearShowTheRunsScoreAndTheStoredBest) {
  const EndPanel panels[] = {
      {"game over", [](engine::World&) { GamePlay::playerHealth = 0; }},
      {"level clear", [](engine::World& w) { w.find("Animals")->setActive(false); }},
  };
  for (const EndPanel& panel : panels) {
    SCOPED_TRACE(panel.name);
    ContentWorld w(1280, 800);
    w.world.store().setInt(PersistedKeys::kBestScore, 340);
    w.start("Level1");
    w.run(2);
    FireButton::score = 120;  // below the best, which stays as stored
    panel.end(w.world);
    w.run(3);
    // Both lie in the panel (0.25 to 0.75 of the width, 0.2 to 0.75 of the height), under its
    // buttons; the HUD's own score label stays where it was.
    for (const char* line : {"Score: 120", "Best: 340"}) {
      const bool inPanel = std::any_of(w.drawn().begin(), w.drawn().end(), [&](const auto& c) {
        return c.text == line && c.rect.x >= 320.0f && c.rect.x + c.rect.width <= 960.0f &&
               c.rect.y >= 0.56f * 800.0f && c.rect.y + c.rect.height <= 0.75f * 800.0f + 0.5f;
      });
      EXPECT_TRUE(inPanel) << line;
    }
  }
}

// The fill's width over the frame's inner width, or -1 when the bar is not drawn.
float barShown(ContentWorld& w) {
  float frame = -1;
  float fill = -1;
  for (const engine::DrawCommand& c : w.drawn()) {
    if (c.texture && c.texture->name() == "loadingBarFrame") {
      frame = c.rect.width - 2 * 0.2f * c.rect.height;
    } else if (c.texture && c.texture->name() == "loadingBarFill") {
      fill = c.rect.width;
    }
  }
  return frame > 0 && fill >= 0 ? fill / frame : -1;
}

TEST(ScreensLookTest, TheSplashBarFillsWithTheTimerThatLoadsTheMenuAndIsAbsentOffline) {
  ContentWorld online(1280, 800);
  online.start("Start");
  const struct {
    double seconds;
    float shown;
  } kSteps[] = {{0.5, 0.5f / 3}, {1.5, 0.5f}, {2.5, 2.5f / 3}};
  double at = 0;
  for (const auto& step : kSteps) {
    online.run(static_cast<int>(std::lround((step.seconds - at) * 60)));
    at = step.seconds;
    EXPECT_NEAR(barShown(online), step.shown, 0.03f) << "at " << step.seconds << " s";
  }

  ContentWorld offline(1280, 800);
  offline.world.device().setReachability(engine::NetworkReachability::NotReachable);
  offline.start("Start");
  offline.run(90);
  EXPECT_EQ(barShown(offline), -1.0f) << "offline nothing is on its way";
}

TEST(ScreensLookTest, TheTurningArchersDrawNoRandomNumbersAndLogNothing) {
  // Two menus side by side, one with the character selection shown: the same random numbers
  // and the same log after the same frames, while its archer has turned.
  ContentWorld shown(1280, 800);
  ContentWorld hidden(1280, 800);
  for (ContentWorld* w : {&shown, &hidden}) {
    w->start("Menu");
    w->run(2);
  }
  showMenu(shown.world, "CharacterSelection");
  showMenu(hidden.world, "LevelPages");
  engine::Transform& archer = shown.world.find("Archer1")->transform();
  const engine::Quaternion before = archer.rotation();
  shown.run(120);
  hidden.run(120);
  EXPECT_EQ(shown.world.random().nextUint(), hidden.world.random().nextUint());
  EXPECT_EQ(shown.world.log().lines(), hidden.world.log().lines());
  EXPECT_LT(std::abs(engine::Quaternion::dot(archer.rotation(), before)), 0.99f)
      << "the archer did not turn";
}

}  // namespace
}  // namespace test
