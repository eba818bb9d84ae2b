#pragma once

// Which level-clear watcher a set of values belongs to. Each watcher class derives from its own
// instantiation, e.g. `class PlayerFire4 : public engine::Behaviour,
// public LevelClearState<LevelWatcher::kPlayerFire4>`, so the seven sets never share storage.
enum class LevelWatcher {
  kPlayerfire2,  // playerfire2
  kPlayerfire3,  // playerfire3
  kPlayerFire4,  // PlayerFire4
  kPlayerFire5,  // PlayerFire5
  kPlayerFire6,  // PlayerFire6
  kPlayerFire7,  // PlayerFire7
  kLastLevel,    // LastLevel
};

template <LevelWatcher Watcher>
struct LevelClearState {
  struct Defaults {
    static constexpr bool isLevel2Cleared = false;
    static constexpr bool isLevel2 = false;
    static constexpr bool goToNext1 = false;
  };

  static inline bool isLevel2Cleared = Defaults::isLevel2Cleared;
  static inline bool isLevel2 = Defaults::isLevel2;
  // Raised once the level's animals are all gone.
  static inline bool goToNext1 = Defaults::goToNext1;

  static void reset() {
    isLevel2Cleared = Defaults::isLevel2Cleared;
    isLevel2 = Defaults::isLevel2;
    goToNext1 = Defaults::goToNext1;
  }
};
