/*
 * Checks how the three weapon flags, which may be set together, are resolved into one weapon, once
 * for the animation clips and once for the weapon objects shown. The first test passes flags in
 * directly; the second reads them from FireButtonState through currentWeaponFlags.
 */
#include "player/WeaponChoice.h"

#include <gtest/gtest.h>

#include <optional>

#include "state/FireButtonState.h"
#include "state/GameState.h"

using player::Weapon;
using player::WeaponFlags;

namespace {

// The two answers differ only when sword and bow are both set: clips take the sword, objects the
// bow. Unarmed results only if it is the sole flag, and no flag gives nullopt.
TEST(WeaponChoiceTest, ClipsFollowTheFirstFlagAndTheObjectsTheLast) {
  struct Case {
    WeaponFlags flags;  // no weapon, sword, bow
    std::optional<Weapon> clips;
    std::optional<Weapon> shown;
  };
  // All eight combinations of the three flags.
  const Case cases[] = {
      {{false, false, false}, std::nullopt, std::nullopt},
      {{true, false, false}, Weapon::Unarmed, Weapon::Unarmed},
      {{false, true, false}, Weapon::Sword, Weapon::Sword},
      {{false, false, true}, Weapon::Bow, Weapon::Bow},
      {{true, true, false}, Weapon::Sword, Weapon::Sword},
      {{true, false, true}, Weapon::Bow, Weapon::Bow},
      {{false, true, true}, Weapon::Sword, Weapon::Bow},
      {{true, true, true}, Weapon::Sword, Weapon::Bow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no weapon " << c.flags.noWeaponSelected << ", sword "
                                    << c.flags.swordSelected << ", bow " << c.flags.bowSelected);
    EXPECT_EQ(player::clipWeapon(c.flags), c.clips);
    EXPECT_EQ(player::shownWeapon(c.flags), c.shown);
  }
}

TEST(WeaponChoiceTest, TheCurrentFlagsAreTheCombatControllers) {
  GameState::resetToProgramStart();
  EXPECT_EQ(player::clipWeapon(player::currentWeaponFlags()), Weapon::Unarmed);
  FireButtonState::noWeaponSelected = false;
  FireButtonState::bowSelected = true;
  EXPECT_EQ(player::clipWeapon(player::currentWeaponFlags()), Weapon::Bow);
  // There is no fixture to do this, and the static flags would otherwise carry over into later
  // tests.
  GameState::resetToProgramStart();
}

}  // namespace
