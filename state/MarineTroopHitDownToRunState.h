#pragma once

// Class-wide values of the animal combat AI. One copy serves every animal in the scene, so a
// flag raised by one animal is seen by all of them.
struct MarineTroopHitDownToRunState {
  struct Defaults {
    static constexpr bool isAttacked = false;
    static constexpr bool isZombieHitPlayer = false;
    static constexpr bool isEnemyHitDown = false;
    static constexpr bool isAttck = false;
    static constexpr bool isEnemyAttack = false;
  };

  // Drives the HUD's blood overlay.
  static inline bool isAttacked = Defaults::isAttacked;
  static inline bool isZombieHitPlayer = Defaults::isZombieHitPlayer;
  static inline bool isEnemyHitDown = Defaults::isEnemyHitDown;
  static inline bool isAttck = Defaults::isAttck;
  static inline bool isEnemyAttack = Defaults::isEnemyAttack;

  static void reset() {
    isAttacked = Defaults::isAttacked;
    isZombieHitPlayer = Defaults::isZombieHitPlayer;
    isEnemyHitDown = Defaults::isEnemyHitDown;
    isAttck = Defaults::isAttck;
    isEnemyAttack = Defaults::isEnemyAttack;
  }
};
