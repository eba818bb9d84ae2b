#pragma once

#include <optional>

// Which weapon the combat controller's flags choose. The movement controller reads the flags in
// two ways: the clips follow the first set flag in the order sword, bow, no weapon; the objects
// shown follow the last set flag in the order no weapon, sword, bow.
namespace player {

enum class Weapon { Sword, Bow, Unarmed };

// The combat controller's weapon flags.
struct WeaponFlags {
  bool noWeaponSelected = false;
  bool swordSelected = false;
  bool bowSelected = false;
};

// The flags as they stand now.
WeaponFlags currentWeaponFlags();
// The weapon whose clips play; empty when no flag is set, and then no clip changes.
std::optional<Weapon> clipWeapon(const WeaponFlags& flags);
// The weapon shown in the archer's hands; empty when no flag is set, and then nothing changes.
std::optional<Weapon> shownWeapon(const WeaponFlags& flags);

}  // namespace player
