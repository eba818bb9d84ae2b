#pragma once

#include <cstdint>

// Class-wide values of the stage controller HUD (GameController). Its score and isPause are
// separate from the members of the same name in GamePlay and FireButton.
struct GameControllerState {
  struct Defaults {
    static constexpr bool isPause = false;
    static constexpr bool stage1 = false;
    static constexpr bool stage2 = false;
    static constexpr bool stage3 = false;
    static constexpr bool stage4 = false;
    static constexpr bool stage5 = false;
    static constexpr bool isSnipper = false;
    static constexpr std::int32_t score = 0;
  };

  static inline bool isPause = Defaults::isPause;
  static inline bool stage1 = Defaults::stage1;
  static inline bool stage2 = Defaults::stage2;
  static inline bool stage3 = Defaults::stage3;
  static inline bool stage4 = Defaults::stage4;
  static inline bool stage5 = Defaults::stage5;
  // Scope overlay on.
  static inline bool isSnipper = Defaults::isSnipper;
  static inline std::int32_t score = Defaults::score;

  static void reset() {
    isPause = Defaults::isPause;
    stage1 = Defaults::stage1;
    stage2 = Defaults::stage2;
    stage3 = Defaults::stage3;
    stage4 = Defaults::stage4;
    stage5 = Defaults::stage5;
    isSnipper = Defaults::isSnipper;
    score = Defaults::score;
  }
};
