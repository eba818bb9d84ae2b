#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/Settings.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"
#include "level/WatcherFamily.h"
#include "state/ScreenSizeAtStart.h"

// What the level-clear watchers of every level share. A watcher looks at the level's
// collection of animals on every GUI pass; once no active object under it holds a capsule
// collider, it stores the level's key ("true") and saves, shows the clear panel and offers to
// replay and go on (the last level: back to the start, and the maker's other games). How the
// levels differ is their WatcherRule; each level's class of its own passes its rule and its
// class-wide flags here.
class LevelClearWatcher : public engine::Behaviour, public ScreenSizeAtStart {
 public:
  using Image = std::shared_ptr<const engine::Texture>;

  void setUp() override;
  void guiPass() override;

  const level::WatcherRule& rule() const { return *rule_; }
  // Whether the collection holds no capsule collider on an active object.
  bool levelCleared() const;

  engine::Ref<engine::SceneObject> zombieCollection;  // the parent of the level's animals
  Image levelClear;                                   // the clear panel
  bool isAddCashe = false;
  std::int32_t zombieCollectionActive = 0;                // GUI passes that found the level cleared
  std::shared_ptr<const engine::GuiSkin> gameCleardSkin;  // custom styles 0 to 3
  bool addCheck = true;  // the clear-time interstitial is still to be handled
  // The store host and developer name of the more-games link (the last level only).
  std::shared_ptr<const engine::Settings> linkSettings;

 protected:
  LevelClearWatcher(const level::WatcherRule& rule, bool& isLevel2, bool& goToNext1);

  // The fields every watcher class registers, under its own type.
  template <class T>
  static void describeFields(engine::ComponentTypeBuilder<T>& t);
  // A content check for the last level: its more-games link must be well formed.
  void checkLinks() const;

 private:
  void storeProgress();
  void replayAndNext();
  void menuAndMoreGames();

  const level::WatcherRule* rule_;
  bool* isLevel2_;
  bool* goToNext1_;
};

template <class T>
void LevelClearWatcher::describeFields(engine::ComponentTypeBuilder<T>& t) {
  using W = LevelClearWatcher;
  t.template field<engine::Ref<engine::SceneObject>>("zombieCollection", &W::zombieCollection)
      .template field<Image>("levelClear", &W::levelClear)
      .template field<bool>("isAddCashe", &W::isAddCashe)
      .template field<std::shared_ptr<const engine::GuiSkin>>("gameCleardSkin", &W::gameCleardSkin);
}
