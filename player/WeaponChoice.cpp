/*
 * Reads the fire button's shared flags into a snapshot and ranks them in two different orders.
 */
#include "player/WeaponChoice.h"

#include "state/FireButtonState.h"

namespace player {

WeaponFlags currentWeaponFlags() {
  // Filled by position, so the order must match the fields of WeaponFlags.
  return {FireButtonState::noWeaponSelected, FireButtonState::swordSelected,
          FireButtonState::bowSelected};
}

std::optional<Weapon> clipWeapon(const WeaponFlags& flags) {
  if (flags.swordSelected) {
    return Weapon::Sword;
  }
  if (flags.bowSelected) {
    return Weapon::Bow;
  }
  if (flags.noWeaponSelected) {
    return Weapon::Unarmed;
  }
  return std::nullopt;
}

// With sword and bow both set this gives Bow, where clipWeapon gives Sword.
std::optional<Weapon> shownWeapon(const WeaponFlags& flags) {
  if (flags.bowSelected) {
    return Weapon::Bow;
  }
  if (flags.swordSelected) {
    return Weapon::Sword;
  }
  if (flags.noWeaponSelected) {
    return Weapon::Unarmed;
  }
  return std::nullopt;
}

}  // namespace player
