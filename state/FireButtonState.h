#pragma once

#include <cstdint>

// Class-wide values of the combat controller. FireButton derives from this so that every scene
// shares one copy; the movement controller, horse riding and HUD read them as FireButton::name.
struct FireButtonState {
  struct Defaults {
    static constexpr std::int32_t score = 0;
    static constexpr float MAX_HEALTH = 0.0F;
    static constexpr bool noWeaponSelected = true;
    static constexpr bool swordSelected = false;
    static constexpr bool bowSelected = false;
    static constexpr bool enableHorse = false;
    static constexpr bool getOn = false;
    static constexpr bool getOff = true;
    static constexpr bool playIdleNow = false;
    static constexpr bool fireSelected = false;
    static constexpr bool jump = false;
    static constexpr bool fireClicked = false;
  };

  // Kill points of the whole run; never cleared by a level start.
  static inline std::int32_t score = Defaults::score;
  static inline float MAX_HEALTH = Defaults::MAX_HEALTH;
  static inline bool noWeaponSelected = Defaults::noWeaponSelected;
  static inline bool swordSelected = Defaults::swordSelected;
  static inline bool bowSelected = Defaults::bowSelected;
  static inline bool enableHorse = Defaults::enableHorse;
  static inline bool getOn = Defaults::getOn;
  static inline bool getOff = Defaults::getOff;
  static inline bool playIdleNow = Defaults::playIdleNow;
  static inline bool fireSelected = Defaults::fireSelected;
  static inline bool jump = Defaults::jump;
  static inline bool fireClicked = Defaults::fireClicked;

  static void reset() {
    score = Defaults::score;
    MAX_HEALTH = Defaults::MAX_HEALTH;
    noWeaponSelected = Defaults::noWeaponSelected;
    swordSelected = Defaults::swordSelected;
    bowSelected = Defaults::bowSelected;
    enableHorse = Defaults::enableHorse;
    getOn = Defaults::getOn;
    getOff = Defaults::getOff;
    playIdleNow = Defaults::playIdleNow;
    fireSelected = Defaults::fireSelected;
    jump = Defaults::jump;
    fireClicked = Defaults::fireClicked;
  }
};
