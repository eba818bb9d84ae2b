/*
 * Keeps the player's coin counter in the store under DB_Key, adds rewards to it and shows it in a
 * text label. Set-up publishes the one-click flag to the adapters, creates the counter if the key
 * is new and refreshes the label. Crediting reads the stored value, adds the integer or float
 * reward according to the mode, saves, and refreshes the label again.
 */
#include "ads/rewarded/RewardedAddsSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <variant>

#include "ads/common/AdLookup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"

namespace {

const bool kRegistered = engine::registerComponent<RewardedAddsSettings>();

// Coins of a new counter.
constexpr int kStartCoins = 100;

// An integer counter stays in int's range however often it is credited.
int clampedInt(double value) {
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  // NaN has to be caught first: std::clamp would pass it through, and converting it to int is
  // undefined.
  if (std::isnan(value)) {
    return 0;
  }
  return static_cast<int>(std::clamp(value, kLow, kHigh));
}

}  // namespace

void RewardedAddsSettings::describe(engine::ComponentTypeBuilder<RewardedAddsSettings>& t) {
  t.name("RewardedAddsSettings")
      .field("DB_Key", &RewardedAddsSettings::DB_Key)
      .field("textObjName", &RewardedAddsSettings::textObjName)
      .field("IsRewardedValueInt", &RewardedAddsSettings::IsRewardedValueInt)
      .field("RewardedValueInt", &RewardedAddsSettings::RewardedValueInt)
      .field("RewardedValueFloat", &RewardedAddsSettings::RewardedValueFloat)
      .field("isRewardedAdsOneButtonClick", &RewardedAddsSettings::isRewardedAdsOneButtonClick)
      .operation("UpdateCoins", &RewardedAddsSettings::UpdateCoins)
      .operation("OpenMenuScene", &RewardedAddsSettings::OpenMenuScene)
      .check(&RewardedAddsSettings::checkKey);
}

void RewardedAddsSettings::setUp() {
  // The static copy is what the adapters read, so a later change to the field has no effect on
  // them until a set-up runs again. With several settings objects, the last set-up decides.
  isRewardedAdsOneButtonClickStatic = isRewardedAdsOneButtonClick;
  engine::Store& store = world().store();
  // An existing counter is left alone, so the starting coins are given once per key and not at
  // every set-up.
  if (!store.hasKey(DB_Key)) {
    if (IsRewardedValueInt) {
      store.setInt(DB_Key, kStartCoins);
    } else {
      store.setFloat(DB_Key, static_cast<float>(kStartCoins));
    }
    store.save();
  }
  UpdateCoins();
}

// In float mode the stored integer of the key means nothing (the store reads a float key as
// integer 0), so the label shows the float itself: two decimals are enough for coins and hide
// the float's rounding (100.1 + 0.2 shows "100.3", not "100.299995"), and trailing zeros are
// dropped so that whole amounts read as in integer mode ("150", "150.5").
std::string RewardedAddsSettings::coinsText(bool integerMode, double coins) {
  if (integerMode) {
    // Fractions are rounded down, so 150.7 shows as "150".
    return std::to_string(clampedInt(std::floor(coins)));
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", coins);
  std::string text = buffer;
  // Only text with a decimal point is trimmed: "100.00" loses its zeros and then the point to
  // become "100", while "inf" is left whole.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') {
      text.pop_back();
    }
    if (text.back() == '.') {
      text.pop_back();
    }
  }
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0", which is shown as
  // "0".
  return text == "-0" ? "0" : text;
}

void RewardedAddsSettings::UpdateCoins() {
  if (textObjName.empty()) {
    return;
  }
  // A missing counter, or one that holds text, is shown as 0.
  ads::setTextOf(world(), textObjName, coinsText(IsRewardedValueInt, storedCoins().value_or(0)));
}

void RewardedAddsSettings::OpenMenuScene(int levelIndex) {
  world().loadScene(levelIndex);
}

void RewardedAddsSettings::creditReward() {
  engine::Store& store = world().store();
  if (!store.hasKey(DB_Key)) {
    return;
  }
  const std::optional<double> coins = storedCoins();
  // The key is known to exist by now, so an empty result means a value that is not a number;
  // returning leaves it as it is.
  if (!coins) {
    world().log().write("RewardedAddsSettings: \"" + DB_Key +
                        "\" holds text, not coins; the reward is not credited");
    return;
  }
  if (IsRewardedValueInt) {
    // The sum is made in double and clamped afterwards, so a counter at 2147483647 stays there
    // instead of overflowing. A stored 100.7 counts as 100 before the reward is added.
    store.setInt(DB_Key, clampedInt(std::floor(*coins) + RewardedValueInt));
  } else {
    store.setFloat(DB_Key, static_cast<float>(*coins) + RewardedValueFloat);
  }
  store.save();
  UpdateCoins();
}

// Accepts either number type whatever the mode, so a counter written in one mode can still be read
// after a switch to the other. Both a missing key and a value of another type give an empty
// result.
std::optional<double> RewardedAddsSettings::storedCoins() const {
  const std::optional<engine::Store::Value> value = world().store().get(DB_Key);
  if (!value) {
    return std::nullopt;
  }
  if (const int* i = std::get_if<int>(&*value)) {
    return *i;
  }
  if (const float* f = std::get_if<float>(&*value)) {
    return *f;
  }
  return std::nullopt;
}

void RewardedAddsSettings::checkKey() const {
  // An empty key is refused with an exception because every store access in this class goes
  // through it.
  if (DB_Key.empty()) {
    throw std::runtime_error("the reward settings need the key of their coin counter (\"DB_Key\")");
  }
}
