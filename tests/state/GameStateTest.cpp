/*
 * Checks the class-wide game values: what they hold when the program starts, and that one reset
 * call puts them all back. A table of pointers and expected start values is built during static
 * initialisation, and a snapshot of the live values is taken right after it, before main runs. The
 * table tests walk those rows, while the fixture resets the shared values around each test so that
 * no test sees another's writes. The remaining tests cover values declared outside the table, the
 * persisted level keys, the scene each level button opens, and a transform reference.
 */
#include "state/GameState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/scene/World.h"
#include "state/CheckMemoryDeviceState.h"
#include "state/ClassWide.h"
#include "state/FireButtonState.h"
#include "state/GameControllerState.h"
#include "state/GamePlayState.h"
#include "state/LevelClearState.h"
#include "state/MarineTroopHitDownToRunState.h"
#include "state/PersistedKeys.h"
#include "state/PlayerRelativeControlState.h"
#include "state/RewardedAddsSettingsState.h"
#include "state/RotationConstraintState.h"
#include "state/Scenes.h"

namespace {

using Member = std::variant<bool*, float*, std::int32_t*>;
using Value = std::variant<bool, float, std::int32_t>;

// One row of the table: a pointer to a static member and the value it should start with. Both
// variants must hold the same underlying type, because writeNonDefault takes programStart out by
// the type the pointer has, and std::get throws on a mismatch.
struct ValueCase {
  std::string name;
  Member member;
  Value programStart;
};

// Each Watcher argument makes LevelClearState a separate class with its own three statics, so a
// call adds three rows that share nothing with another watcher's.
template <LevelWatcher Watcher>
void addWatcherCases(std::vector<ValueCase>& cases, const std::string& watcherClass) {
  using State = LevelClearState<Watcher>;
  cases.push_back({watcherClass + ".isLevel2Cleared", &State::isLevel2Cleared, false});
  cases.push_back({watcherClass + ".isLevel2", &State::isLevel2, false});
  cases.push_back({watcherClass + ".goToNext1", &State::goToNext1, false});
}

// The type of each start value picks the Value alternative, so it has to follow the member:
// std::int32_t{0} for a score, 0.0F for a float, true or false for a flag. Not every value starts
// at zero or false: noWeaponSelected and getOff start true, and playerHealth starts at 1000.
std::vector<ValueCase> makeValueCases() {
  std::vector<ValueCase> cases = {
      {"FireButton.score", &FireButtonState::score, std::int32_t{0}},
      {"FireButton.MAX_HEALTH", &FireButtonState::MAX_HEALTH, 0.0F},
      {"FireButton.noWeaponSelected", &FireButtonState::noWeaponSelected, true},
      {"FireButton.swordSelected", &FireButtonState::swordSelected, false},
      {"FireButton.bowSelected", &FireButtonState::bowSelected, false},
      {"FireButton.enableHorse", &FireButtonState::enableHorse, false},
      {"FireButton.getOn", &FireButtonState::getOn, false},
      {"FireButton.getOff", &FireButtonState::getOff, true},
      {"FireButton.playIdleNow", &FireButtonState::playIdleNow, false},
      {"FireButton.fireSelected", &FireButtonState::fireSelected, false},
      {"FireButton.jump", &FireButtonState::jump, false},
      {"FireButton.fireClicked", &FireButtonState::fireClicked, false},
      {"GamePlay.score", &GamePlayState::score, std::int32_t{0}},
      {"GamePlay.isPause", &GamePlayState::isPause, false},
      {"GamePlay.isHideCrossOver", &GamePlayState::isHideCrossOver, false},
      {"GamePlay.playerHealth", &GamePlayState::playerHealth, 1000.0F},
      {"GamePlay.isReadarShow", &GamePlayState::isReadarShow, false},
      {"GamePlay.isTextureFireZoom", &GamePlayState::isTextureFireZoom, false},
      {"GamePlay.isRedarShowing", &GamePlayState::isRedarShowing, false},
      {"MarineTroopHitDownToRun.isAttacked", &MarineTroopHitDownToRunState::isAttacked, false},
      {"MarineTroopHitDownToRun.isZombieHitPlayer",
       &MarineTroopHitDownToRunState::isZombieHitPlayer, false},
      {"MarineTroopHitDownToRun.isEnemyHitDown", &MarineTroopHitDownToRunState::isEnemyHitDown,
       false},
      {"MarineTroopHitDownToRun.isAttck", &MarineTroopHitDownToRunState::isAttck, false},
      {"MarineTroopHitDownToRun.isEnemyAttack", &MarineTroopHitDownToRunState::isEnemyAttack,
       false},
      {"GameController.isPause", &GameControllerState::isPause, false},
      {"GameController.stage1", &GameControllerState::stage1, false},
      {"GameController.stage2", &GameControllerState::stage2, false},
      {"GameController.stage3", &GameControllerState::stage3, false},
      {"GameController.stage4", &GameControllerState::stage4, false},
      {"GameController.stage5", &GameControllerState::stage5, false},
      {"GameController.isSnipper", &GameControllerState::isSnipper, false},
      {"GameController.score", &GameControllerState::score, std::int32_t{0}},
      {"PlayerRelativeControl.myTimer", &PlayerRelativeControlState::myTimer, 0.0F},
      {"CheckMemoryDevice.NeverAsk", &CheckMemoryDeviceState::NeverAsk, false},
      {"RewardedAddsSettings.isRewardedAdsOneButtonClickStatic",
       &RewardedAddsSettingsState::isRewardedAdsOneButtonClickStatic, false},
  };
  // Seven watchers with three flags each add 21 rows to the 35 above, 56 in all.
  addWatcherCases<LevelWatcher::kPlayerfire2>(cases, "playerfire2");
  addWatcherCases<LevelWatcher::kPlayerfire3>(cases, "playerfire3");
  addWatcherCases<LevelWatcher::kPlayerFire4>(cases, "PlayerFire4");
  addWatcherCases<LevelWatcher::kPlayerFire5>(cases, "PlayerFire5");
  addWatcherCases<LevelWatcher::kPlayerFire6>(cases, "PlayerFire6");
  addWatcherCases<LevelWatcher::kPlayerFire7>(cases, "PlayerFire7");
  addWatcherCases<LevelWatcher::kLastLevel>(cases, "LastLevel");
  return cases;
}

// The lambda names Value as its return type because std::visit needs one type for every
// alternative. The result keeps the member's type, so comparing it with programStart checks type
// and value together.
Value read(const ValueCase& c) {
  return std::visit([](auto* member) -> Value { return *member; }, c.member);
}

// Stores a value sure to differ from the start: a flag is flipped and a number goes up by 7, so
// true becomes false, 0 becomes 7 and 1000 becomes 1007. It works from programStart and not from
// the live value, so a second call writes the same thing and does not flip a flag back.
void writeNonDefault(const ValueCase& c) {
  std::visit(
      [&c](auto* member) {
        using T = std::remove_pointer_t<decltype(member)>;
        const T start = std::get<T>(c.programStart);
        if constexpr (std::is_same_v<T, bool>) {
          *member = !start;
        } else {
          *member = static_cast<T>(start + 7);
        }
      },
      c.member);
}

// Keeps the order of the cases, so index i means the same value in both vectors.
std::vector<Value> readAll(const std::vector<ValueCase>& cases) {
  std::vector<Value> values;
  values.reserve(cases.size());
  for (const ValueCase& c : cases) {
    values.push_back(read(c));
  }
  return values;
}

// Has to stay above kValuesBeforeMain: within one source file these objects are initialised in
// order of definition, and the snapshot walks this table.
const std::vector<ValueCase> kValueCases = makeValueCases();
// Taken during static initialisation, before any test has had a chance to write a value.
const std::vector<Value> kValuesBeforeMain = readAll(kValueCases);

// The values are statics that outlive any one test. Resetting before gives each test a known
// start, and resetting after keeps its writes from later tests in the same process.
class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState::resetToProgramStart(); }
  void TearDown() override { GameState::resetToProgramStart(); }
};

TEST_F(GameStateTest, ProgramStartsWithTheTableValues) {
  for (std::size_t i = 0; i < kValueCases.size(); ++i) {
    // Compares the snapshot and not the live values, since SetUp has already reset those and would
    // hide a wrong initial value.
    EXPECT_EQ(kValuesBeforeMain[i], kValueCases[i].programStart) << kValueCases[i].name;
  }
}

TEST_F(GameStateTest, ResetRestoresEveryValueAfterWrites) {
  for (const ValueCase& c : kValueCases) {
    writeNonDefault(c);
  }
  for (const ValueCase& c : kValueCases) {
    // Proves the writes took hold. Without this, a write that did nothing would let the check
    // after the reset pass for the wrong reason.
    ASSERT_NE(read(c), c.programStart) << c.name;
  }

  GameState::resetToProgramStart();

  for (const ValueCase& c : kValueCases) {
    EXPECT_EQ(read(c), c.programStart) << c.name;
  }
}

// Covers the same-named members of different classes (the three scores, the two pause flags) and
// the seven watcher sets.
TEST_F(GameStateTest, WritingOneValueLeavesEveryOtherUnchanged) {
  for (const ValueCase& written : kValueCases) {
    // Starts each round clean, so that the row written next is the only one away from its start
    // value.
    GameState::resetToProgramStart();
    writeNonDefault(written);
    for (const ValueCase& other : kValueCases) {
      // Rows are told apart by address, which works because both loops take references into the
      // same vector.
      if (&other != &written) {
        EXPECT_EQ(read(other), other.programStart)
            << "writing " << written.name << " changed " << other.name;
      }
    }
  }
}

// A class-wide set declared anywhere, as a new game class's would be, is reset with the rest
// without being named in GameState.
#define TEST_NEW_CLASS_VALUES(VALUE) \
  VALUE(std::int32_t, kills, 3)      \
  VALUE(bool, seen, true)            \
  VALUE(float, left, )
// The third macro argument is the start value; left gives none and is expected to start at 0. The
// value list is expanded inside this struct, so its #undef can only come afterwards.
struct NewClassState {
  STAGBOW_CLASS_WIDE_VALUES(TEST_NEW_CLASS_VALUES)
};
#undef TEST_NEW_CLASS_VALUES

TEST_F(GameStateTest, AClassDeclaredElsewhereIsResetWithoutBeingListed) {
  EXPECT_EQ(NewClassState::kills, 3);
  EXPECT_TRUE(NewClassState::seen);
  EXPECT_EQ(NewClassState::left, 0.0F);
  // Every value moves off its start here, so the last three checks can pass only if the reset
  // reached this struct.
  NewClassState::kills = 9;
  NewClassState::seen = false;
  NewClassState::left = 2.5F;
  GameState::resetToProgramStart();
  EXPECT_EQ(NewClassState::kills, 3);
  EXPECT_TRUE(NewClassState::seen);
  EXPECT_EQ(NewClassState::left, 0.0F);
}

// Levels 1 to 5 have a cleared key. The numbers just outside, 0 and 6, must throw and not yield a
// key, although level 6 does have a scene to open.
TEST_F(GameStateTest, LevelKeysNameEachClearableLevel) {
  const struct {
    int level;
    std::string_view key;
  } kCases[] = {
      {1, "level1cleared"}, {2, "level2cleared"}, {3, "level3cleared"},
      {4, "level4cleared"}, {5, "level5cleared"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PersistedKeys::levelKey(c.level), c.key) << "level " << c.level;
  }
  for (int level : {0, 6}) {
    EXPECT_THROW(PersistedKeys::levelKey(level), std::out_of_range) << "level " << level;
  }
}

// For levels 1 to 5 the scene index is the level plus one, so level 3 opens index 4. The sixth
// level is reached by scene name instead.
TEST_F(GameStateTest, LevelButtonsOpenTheirLevelsScene) {
  const SceneTarget level5Demo = SceneTarget::byName("Level5Demo");
  const struct {
    int level;
    SceneTarget levelSelection;
    std::optional<SceneTarget> mainMenu;  // none: the main menu has no play button for the level
  } kCases[] = {
      {1, SceneTarget::byIndex(2), std::nullopt},
      {2, SceneTarget::byIndex(3), SceneTarget::byIndex(3)},
      {3, SceneTarget::byIndex(4), SceneTarget::byIndex(4)},
      {4, SceneTarget::byIndex(5), SceneTarget::byIndex(5)},
      {5, SceneTarget::byIndex(6), SceneTarget::byIndex(6)},
      {6, level5Demo, level5Demo},  // the sixth level, as level 5's clear screen opens it
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Scenes::levelSelectionLevel(c.level), c.levelSelection) << "level " << c.level;
    // An empty mainMenu means the call itself must throw, as for level 1, which the main menu
    // opens through its first page.
    if (!c.mainMenu) {
      EXPECT_THROW(Scenes::mainMenuLevelPlay(c.level), std::out_of_range) << "level " << c.level;
    } else {
      EXPECT_EQ(Scenes::mainMenuLevelPlay(c.level), *c.mainMenu) << "level " << c.level;
    }
  }
  // Ties the name used in this table to the constant for the scene that follows PlayerFire7.
  EXPECT_EQ(level5Demo.name, Scenes::kPlayerFire7Next);
  EXPECT_EQ(SceneTarget::byIndex(Scenes::kMainMenuFirstPagePlay), Scenes::levelSelectionLevel(1))
      << "the first page opens level 1, not the menu";
  // The nearest numbers outside 1 to 6 must be refused by both lookups.
  for (int level : {0, 7}) {
    EXPECT_THROW(Scenes::levelSelectionLevel(level), std::out_of_range) << "level " << level;
    EXPECT_THROW(Scenes::mainMenuLevelPlay(level), std::out_of_range) << "level " << level;
  }
}

}  // namespace

// A transform reference does not fit the pointer types of the table, so it gets its own test.
TEST_F(GameStateTest, RotationConstraintTransformStartsEmptyAndResetsToEmpty) {
  EXPECT_TRUE(RotationConstraintState::forRotAngle.empty());
  engine::World world;
  // The world is local to this test, so the reset below empties the static reference while the
  // object it refers to still exists.
  RotationConstraintState::forRotAngle = world.createObject("pivot").transform();
  EXPECT_TRUE(RotationConstraintState::forRotAngle);
  GameState::resetToProgramStart();
  EXPECT_TRUE(RotationConstraintState::forRotAngle.empty());
}
