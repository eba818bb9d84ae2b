#pragma once

#include <optional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "state/RewardedAddsSettingsState.h"

// The bookkeeping of a scene's rewarded group: the stored coin counter named by `DB_Key`, the
// amount a reward adds, and the label that shows the counter. Its set-up sets the class-wide
// one-click mode for every rewarded adapter and creates the counter with 100 coins when the
// store has none.
class RewardedAddsSettings : public engine::Behaviour, public RewardedAddsSettingsState {
 public:
  static void describe(engine::ComponentTypeBuilder<RewardedAddsSettings>& t);

  void setUp() override;

  // Writes the counter into the text of the object named `textObjName`, if there is one.
  void UpdateCoins();
  // Loads the scene with that build index; for a button of the scene.
  void OpenMenuScene(int levelIndex);

  // A reward earned: adds this mode's amount to the stored counter, saves the store once and
  // updates the label. Without a stored counter nothing is credited.
  void creditReward();

  std::string DB_Key;                        // key of the stored coin counter
  std::string textObjName;                   // the scene's text object that shows it
  bool IsRewardedValueInt = true;            // integer counter; false: float counter
  int RewardedValueInt = 0;                  // coins per reward, integer mode
  float RewardedValueFloat = 0;              // coins per reward, float mode
  bool isRewardedAdsOneButtonClick = false;  // one-click mode for this scene

  // The counter's text on the label: the integer in decimal, or in float mode the value to two
  // decimals without trailing zeros ("150", "150.5", "150.25").
  static std::string coinsText(bool integerMode, double coins);

 private:
  // The stored counter as a number, whichever of integer or float it was stored as (a
  // counter kept under the other mode is read, not lost); none for an absent key or text.
  std::optional<double> storedCoins() const;
  void checkKey() const;
};
