#pragma once

#include <cstdint>

// Class-wide values of the in-level HUD (GamePlay). Its score and isPause are separate from the
// members of the same name in FireButton and GameController.
struct GamePlayState {
  struct Defaults {
    static constexpr std::int32_t score = 0;
    static constexpr bool isPause = false;
    static constexpr bool isHideCrossOver = false;
    static constexpr float playerHealth = 1000.0F;
    static constexpr bool isReadarShow = false;
    static constexpr bool isTextureFireZoom = false;
    static constexpr bool isRedarShowing = false;
  };

  static inline std::int32_t score = Defaults::score;
  // Also stops the animals' damage while true.
  static inline bool isPause = Defaults::isPause;
  static inline bool isHideCrossOver = Defaults::isHideCrossOver;
  static inline float playerHealth = Defaults::playerHealth;
  static inline bool isReadarShow = Defaults::isReadarShow;
  static inline bool isTextureFireZoom = Defaults::isTextureFireZoom;
  static inline bool isRedarShowing = Defaults::isRedarShowing;

  static void reset() {
    score = Defaults::score;
    isPause = Defaults::isPause;
    isHideCrossOver = Defaults::isHideCrossOver;
    playerHealth = Defaults::playerHealth;
    isReadarShow = Defaults::isReadarShow;
    isTextureFireZoom = Defaults::isTextureFireZoom;
    isRedarShowing = Defaults::isRedarShowing;
  }
};
