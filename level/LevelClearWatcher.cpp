/*
 * Checks on the GUI passes whether a level's animals are gone, and then saves the progress, shows
 * the clear panel and handles its buttons. guiPass drives it all: levelCleared decides,
 * storeProgress saves, and the rule selects which pair of buttons follows. setUp lowers two flags
 * owned by the concrete class; a pass that runs to its end raises isLevel2, and a cleared one
 * raises goToNext1 as well.
 */
#include "level/LevelClearWatcher.h"

#include <stdexcept>
#include <string>

#include "ads/interstitial/InterstitialRequest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Required.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/math/Rect.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "level/ScoreLines.h"
#include "state/PersistedKeys.h"

namespace {

// The log texts are the same on every level.
constexpr const char* kClearedLine = "level 1 comleted";
constexpr const char* kEmptyLine = "Equal Zero";

constexpr int kReplayStyle = 1;
constexpr int kMoreGamesStyle = 2;
constexpr int kMenuStyle = 3;
// An optional style: index 4 exists only in a skin with at least five custom styles, which guiPass
// checks before using it.
constexpr int kScoreStyle = 4;

}  // namespace

// The rule and both flags are kept as pointers, not copies, so they must outlive the watcher.
LevelClearWatcher::LevelClearWatcher(const level::WatcherRule& rule, bool& isLevel2,
                                     bool& goToNext1)
    : ScreenSizeAtStart(world().screen()),
      rule_(&rule),
      isLevel2_(&isLevel2),
      goToNext1_(&goToNext1) {}

void LevelClearWatcher::setUp() {
  *goToNext1_ = false;
  *isLevel2_ = false;
}

// One collider found is enough to say no. A collection with nothing under it counts as cleared at
// once.
bool LevelClearWatcher::levelCleared() const {
  return !zombieCollection->getComponentInChildren<engine::CapsuleCollider>();
}

void LevelClearWatcher::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  // Checked first, so that without the skin the pass ends before any progress is stored.
  engine::required(gameCleardSkin, "gameCleardSkin");
  gui.setSkin(gameCleardSkin);
  // Throws while the collection is missing: the pass ends there.
  if (levelCleared()) {
    // addCheck is cleared even when the rule asks for no ad, so the question is settled on the
    // first cleared pass.
    if (addCheck) {
      if (rule_->adAtClear) {
        ads::requestInterstitial(world());
      }
      addCheck = false;
    }
    // Saved before the buttons are handled, so the key is stored before a press can load another
    // scene.
    storeProgress();
    world().log().write(kClearedLine);
    world().log().write(kEmptyLine);
    *goToNext1_ = true;
    gui.drawTexture({0.25f * SW, 0.2f * SH, 0.5f * SW, 0.55f * SH}, levelClear);
    if (rule_->buttons == level::ClearButtons::MenuAndMoreGames) {
      menuAndMoreGames();
    } else {
      replayAndNext();
    }
    // After a successful first save the repeat finds nothing to write; after a failed one it
    // serves as a second try.
    if (rule_->storeAgain) {
      storeProgress();
      world().log().write(kClearedLine);
    }
    zombieCollectionActive += 1;
    // A skin without the score style shows the panel without the lines.
    if (gui.skin().customStyleCount() > kScoreStyle) {
      ScoreLines::draw(world(), gui, {0.25f * SW, 0.2f * SH, 0.5f * SW, 0.55f * SH},
                       gui.skin().customStyle(kScoreStyle));
    }
  }
  *isLevel2_ = true;
}

void LevelClearWatcher::storeProgress() {
  // The store writes only what changed, and keeps a failed save for the next one: once the key
  // is saved, the passes that follow write nothing.
  engine::Store& store = world().store();
  store.setString(PersistedKeys::levelKey(rule_->clearedLevel), PersistedKeys::kTrueText);
  store.save();
}

void LevelClearWatcher::replayAndNext() {
  engine::Gui& gui = engine::Gui::of(world());
  if (gui.button({0.32f * SW, 0.44f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 kReplayStyle)) {
    engine::AudioSystem::of(world()).setListenerVolume(1.0f);
    world().loadScene(world().activeSceneIndex());
  }
  if (gui.button({0.5f * SW, 0.44f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 rule_->nextStyle)) {
    // The rule gives the next scene either by name or by build index, and only the one matching
    // its button kind is read.
    if (rule_->buttons == level::ClearButtons::NextByName) {
      world().loadScene(rule_->nextSceneName);
    } else {
      world().loadScene(rule_->nextScene);
    }
    if (rule_->adAfterNext) {
      ads::requestInterstitial(world());
    }
  }
}

void LevelClearWatcher::menuAndMoreGames() {
  engine::Gui& gui = engine::Gui::of(world());
  if (gui.button({0.32f * SW, 0.9f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 kMenuStyle)) {
    engine::AudioSystem::of(world()).setListenerVolume(1.0f);
    world().loadScene(rule_->nextScene);
  }
  if (gui.button({0.55f * SW, 0.9f * SH, 0.3f * SH, 0.12f * SH}, engine::GuiContent(),
                 kMoreGamesStyle)) {
    world().device().openUrl(level::moreGamesUrl(engine::required(linkSettings, "linkSettings")));
  }
}

void LevelClearWatcher::checkLinks() const {
  if (!linkSettings) {
    throw std::invalid_argument("linkSettings must name the settings with the store links");
  }
  // The address is dropped: the call is made for its checks, and it is the same one the more-games
  // button makes when pressed.
  level::moreGamesUrl(*linkSettings);
}
