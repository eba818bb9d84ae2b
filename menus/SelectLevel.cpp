/*
 * Draws the level selection as an immediate-mode screen, and handles each tap where the button is
 * drawn. A constant table describes the six level buttons, and guiPass() walks it, asking the
 * store whether the level before has been cleared and choosing the open or the locked picture
 * accordingly. A tap on an open level loads its scene and, for some levels, then asks for an
 * interstitial. Nothing is cached between passes, so positions follow the screen size and locks
 * follow the store.
 */
#include "menus/SelectLevel.h"

#include <array>
#include <stdexcept>

#include "ads/interstitial/InterstitialRequest.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/PersistedKeys.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<SelectLevel>();

// Indices into the custom styles of gamelevelsSkins. checkContent() relies on kBackStyle being the
// largest, so a higher index needs that check changed too.
constexpr int kLevelStyle = 0;
constexpr int kBackStyle = 7;

// How the six buttons differ: where each sits (fractions of the screen), its pictures and
// whether its load is followed by an interstitial request. Level N + 1 opens with level N's key.
struct LevelButton {
  int level;
  float x;
  float y;
  // Pointers to members let the table be a compile-time constant, while the pictures themselves
  // come from the component that draws.
  SelectLevel::Image SelectLevel::*open;
  SelectLevel::Image SelectLevel::*locked;  // null: always open
  bool interstitial;
};

// The rows must match kLevelSelectionLevels in number: a larger constant would leave zeroed
// entries whose open picture is a null member pointer.
constexpr std::array<LevelButton, Scenes::kLevelSelectionLevels> kButtons = {{
    {1, 0.21f, 0.37f, &SelectLevel::level1, nullptr, true},
    {2, 0.4f, 0.37f, &SelectLevel::level2, &SelectLevel::level2Locked, true},
    {3, 0.58f, 0.37f, &SelectLevel::level3, &SelectLevel::level3Locked, true},
    {4, 0.21f, 0.65f, &SelectLevel::level4, &SelectLevel::level4Locked, false},
    {5, 0.4f, 0.65f, &SelectLevel::level5, &SelectLevel::level5Locked, false},
    {6, 0.58f, 0.65f, &SelectLevel::level6, &SelectLevel::level6Locked, false},
}};

}  // namespace

SelectLevel::SelectLevel() : ScreenSizeAtStart(world().screen()) {}

void SelectLevel::describe(engine::ComponentTypeBuilder<SelectLevel>& t) {
  t.name("SelectLevel")
      .field("isAddCashe", &SelectLevel::isAddCashe)
      .field("BG", &SelectLevel::BG)
      .field("title", &SelectLevel::title)
      .field("levelTitle", &SelectLevel::levelTitle)
      .field("level1", &SelectLevel::level1)
      .field("level2", &SelectLevel::level2)
      .field("level2Locked", &SelectLevel::level2Locked)
      .field("level3Locked", &SelectLevel::level3Locked)
      .field("level4Locked", &SelectLevel::level4Locked)
      .field("level5Locked", &SelectLevel::level5Locked)
      .field("level6Locked", &SelectLevel::level6Locked)
      .field("level3", &SelectLevel::level3)
      .field("level4", &SelectLevel::level4)
      .field("level5", &SelectLevel::level5)
      .field("level6", &SelectLevel::level6)
      .field("gamelevelsSkins", &SelectLevel::gamelevelsSkins)
      .check(&SelectLevel::checkContent);
}

void SelectLevel::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  const auto W = static_cast<float>(world().screen().width());
  const auto H = static_cast<float>(world().screen().height());
  // Set before any button, because the style numbers refer to this skin; the background comes next
  // so that the buttons lie over it.
  gui.setSkin(gamelevelsSkins);
  gui.drawTexture({0.0f, 0.0f, W, H}, BG);

  if (gui.button({0.007f * W, 0.9f * H, 0.2f * W, 0.13f * H}, engine::GuiContent(), kBackStyle)) {
    world().loadScene(Scenes::kLevelSelectionBack);
    ads::requestInterstitial(world());
  }

  const engine::Store& store = world().store();
  for (const LevelButton& b : kButtons) {
    // Level 3, for example, opens once the key of level 2 holds the true text. Level 1 has no
    // locked picture, which ends the test before a key for level 0 is asked for.
    const bool open =
        b.locked == nullptr ||
        store.getString(PersistedKeys::levelKey(b.level - 1)) == PersistedKeys::kTrueText;
    // At 0.17 wide, the first column spans 0.21 to 0.38 and the second starts at 0.4; at 0.23
    // high, the rows end at 0.6 and 0.88, above the back button at 0.9.
    const engine::Rect rect{b.x * W, b.y * H, 0.17f * W, 0.23f * H};
    if (!open) {
      // Drawn as a button that does nothing, so that it looks and presses like the others.
      gui.button(rect, engine::GuiContent(this->*b.locked), kLevelStyle);
      continue;
    }
    if (gui.button(rect, engine::GuiContent(this->*b.open), kLevelStyle)) {
      Scenes::levelSelectionLevel(b.level).load(world());
      if (b.interstitial) {
        ads::requestInterstitial(world());
      }
    }
  }
}

void SelectLevel::checkContent() const {
  // The null test comes first so that the count is not asked of an empty skin.
  if (!gamelevelsSkins || gamelevelsSkins->customStyleCount() <= kBackStyle) {
    throw std::invalid_argument("gamelevelsSkins must be a skin with custom styles 0 to 7");
  }
}
