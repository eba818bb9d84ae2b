#include "menus/VeltGameMenu.h"

#include <array>
#include <stdexcept>

#include "ads/common/BannerClearance.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/PersistedKeys.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<VeltGameMenu>();

// Indices into the custom styles of skins. The back style is the highest, and checkContent relies
// on that to cover all four.
constexpr int kHomeStyle = 7;
constexpr int kNextStyle = 8;
constexpr int kPlayStyle = 9;
constexpr int kBackStyle = 10;
constexpr float kClickScale = 2.0f;
constexpr int kLastPage = 5;

// How the six pages differ. Page N (level N + 1) opens with level N's key; what an open page
// shows and what its play button does follow the game's own history, page by page.
struct Page {
  int keyLevel;                                // 0: always open
  VeltGameMenu::Image VeltGameMenu::*picture;  // of the open page; null: the button only
  VeltGameMenu::Image VeltGameMenu::*locked;
  SceneTarget scene;
  bool indicator;  // the play button starts the activity indicator after the load
  bool click;      // the play button sounds
  const char* openLine;
};

constexpr std::array<Page, kLastPage + 1> kPages = {{
    {0, &VeltGameMenu::GameLevel1, nullptr, SceneTarget::byIndex(Scenes::kMainMenuFirstPagePlay),
     true, true, nullptr},
    {1, &VeltGameMenu::Gamelevel2, &VeltGameMenu::LevelLocked2, Scenes::mainMenuLevelPlay(2), true,
     false, "1cleared"},
    {2, &VeltGameMenu::Gamelevel3, &VeltGameMenu::LevelLocked3, Scenes::mainMenuLevelPlay(3), true,
     false, nullptr},
    {3, nullptr, &VeltGameMenu::LevelLocked4, Scenes::mainMenuLevelPlay(4), true, false, nullptr},
    {4, nullptr, &VeltGameMenu::LevelLocked5, Scenes::mainMenuLevelPlay(5), false, false, nullptr},
    {5, nullptr, &VeltGameMenu::LevelLocked6, Scenes::mainMenuLevelPlay(6), false, true, nullptr},
}};

}  // namespace

VeltGameMenu::VeltGameMenu() : ScreenSizeAtStart(world().screen()) {}

void VeltGameMenu::describe(engine::ComponentTypeBuilder<VeltGameMenu>& t) {
  t.name("VeltGameMenu")
      .field("BG", &VeltGameMenu::BG)
      .field("GameLevel1", &VeltGameMenu::GameLevel1)
      .field("Gamelevel2", &VeltGameMenu::Gamelevel2)
      .field("Gamelevel3", &VeltGameMenu::Gamelevel3)
      .field("LevelLocked2", &VeltGameMenu::LevelLocked2)
      .field("LevelLocked3", &VeltGameMenu::LevelLocked3)
      .field("LevelLocked4", &VeltGameMenu::LevelLocked4)
      .field("LevelLocked5", &VeltGameMenu::LevelLocked5)
      .field("LevelLocked6", &VeltGameMenu::LevelLocked6)
      .field("GameMenu", &VeltGameMenu::GameMenu)
      .field("LevelNext", &VeltGameMenu::LevelNext)
      .field("LevelBack", &VeltGameMenu::LevelBack)
      .field("skins", &VeltGameMenu::skins)
      .field("localSpeed", &VeltGameMenu::localSpeed)
      .field("buttonClick", &VeltGameMenu::buttonClick)
      .operation("Load", &VeltGameMenu::Load)
      .check(&VeltGameMenu::checkContent);
}

void VeltGameMenu::setUp() {
  counter = 0;
  // The stored sound switch holds in the menu too; the levels apply it again at their start.
  const bool soundOff =
      world().store().getString(PersistedKeys::kSoundOn) == PersistedKeys::kSoundOffText;
  // Only the exact off text mutes the listener; any other stored text gives full volume.
  engine::AudioSystem::of(world()).setListenerVolume(soundOff ? 0.0f : 1.0f);
}

void VeltGameMenu::Load() {
  // The style is set before the start, so that the indicator is already large when it appears.
  world().device().setActivityIndicatorStyle(engine::ActivityIndicatorStyle::Large);
  world().device().startActivityIndicator();
}

void VeltGameMenu::playClick() {
  // The component is used without a test because checkContent demands an AudioSource on this
  // object.
  object().getComponent<engine::AudioSource>()->playOneShot(buttonClick, kClickScale);
}

void VeltGameMenu::loadWithIndicator(SceneTarget scene) {
  scene.load(world());
  Load();
}

void VeltGameMenu::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  gui.setSkin(skins);
  // A banner at the top of the screen would lie over the home and play buttons: a button that a
  // shown banner covers moves off it, so that a tap meant for it does not open the ad.
  if (gui.button(ads::clearOfBanners(world(), {0.007f * SW, 0.007f * SW, 0.07f * SW, 0.13f * SH}),
                 engine::GuiContent(), kHomeStyle)) {
    playClick();
    world().loadScene(Scenes::kMainMenuHome);
  }
  drawPage();
  if (counter != kLastPage &&
      gui.button(ads::clearOfBanners(world(), {0.878f * SW, 0.75f * SH, 0.12f * SW, 0.17f * SH}),
                 engine::GuiContent(), kNextStyle)) {
    playClick();
    counter += 1;
  }
  if (counter == 0) {
    return;  // the first page has no back button
  }
  if (gui.button(ads::clearOfBanners(world(), {0.007f * SW, 0.75f * SH, 0.12f * SW, 0.17f * SH}),
                 engine::GuiContent(), kBackStyle)) {
    playClick();
    counter -= 1;
  }
}

void VeltGameMenu::drawPage() {
  if (counter < 0 || counter > kLastPage) {
    return;
  }
  engine::Gui& gui = engine::Gui::of(world());
  const Page& page = kPages[static_cast<std::size_t>(counter)];
  const engine::Rect picture{0.2f * SW, 0.17f * SH, 0.58f * SW, 0.7f * SH};
  // Read on every pass, so that a page opens as soon as its key is stored.
  const bool open =
      page.keyLevel == 0 ||
      world().store().getString(PersistedKeys::levelKey(page.keyLevel)) == PersistedKeys::kTrueText;
  if (!open) {
    gui.drawTexture(picture, this->*page.locked);
    return;
  }
  if (page.openLine != nullptr) {
    world().log().write(page.openLine);
  }
  if (page.picture != nullptr) {
    gui.drawTexture(picture, this->*page.picture);
  }
  if (gui.button(ads::clearOfBanners(world(), {0.92f * SW, 0.02f * SH, 0.07f * SW, 0.13f * SH}),
                 engine::GuiContent(), kPlayStyle)) {
    if (page.click) {
      playClick();
    }
    if (page.indicator) {
      loadWithIndicator(page.scene);
    } else {
      page.scene.load(world());
    }
  }
}

void VeltGameMenu::checkContent() const {
  // Style 10 needs at least 11 custom styles, so a count of 10 is refused.
  if (!skins || skins->customStyleCount() <= kBackStyle) {
    throw std::invalid_argument("skins must be a skin with custom styles 7 to 10");
  }
  if (!buttonClick) {
    throw std::invalid_argument("buttonClick must name the click sound");
  }
  if (!object().getComponent<engine::AudioSource>()) {
    throw std::invalid_argument("the menu's clicks need an AudioSource on its object");
  }
}
