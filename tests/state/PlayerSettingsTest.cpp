/*
 * Checks how the player's settings are read from and written to the key-value store. The
 * parameterised test puts at most one value in a fresh store, reads all settings from it and
 * compares them as text: a good value is taken, a bad one gives the default and one log line. The
 * other tests save every setting, reopen the file and read them back, and walk the steps of the
 * touch sensitivity.
 */
#include "state/PlayerSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "support/TempDir.h"

namespace {

using engine::QualityLevel;
using engine::Store;

// What a store holds under one key, and what the settings read from it.
struct ReadCase {
  const char* what;
  // Has to be one of the five keys readText knows; any other would be compared as the quality.
  const char* key;
  // The type counts as much as the value: a number under a key that expects text is one of the bad
  // cases.
  std::optional<Store::Value> stored;  // nullopt: absent
  bool bad;                            // one log line naming the key
  // The setting read, as its own text.
  std::string read;
};

// Turns one setting into text so that a single table column can state flags, numbers and quality
// alike. A key that matches none of the branches falls through to the quality.
std::string readText(const PlayerSettings& s, const std::string& key) {
  if (key == "SoundOn") {
    return s.soundOn ? "on" : "off";
  }
  if (key == "TouchSensitivity") {
    // std::to_string writes six decimals, so 0.25 becomes "0.250000". The expected texts are made
    // by the same call and not typed by hand.
    return std::to_string(s.sensitivity);
  }
  if (key == "InvertLook") {
    return s.invertLook ? "on" : "off";
  }
  if (key == "LeftHanded") {
    return s.leftHanded ? "on" : "off";
  }
  // "default" stands for no valid choice stored, which keeps it apart from a stored "Auto".
  return s.chosenQuality ? std::string(engine::qualityName(s.quality)) : "default";
}

class PlayerSettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlayerSettingsReadTest, AGoodValueIsReadAndABadOneFallsBackWithOneLine) {
  const ReadCase& c = GetParam();
  Store store;
  if (c.stored) {
    // Stores the value under its own type, without converting it, so that wrong types reach the
    // reader as they are.
    if (const auto* i = std::get_if<int>(&*c.stored)) {
      store.setInt(c.key, *i);
    } else if (const auto* f = std::get_if<float>(&*c.stored)) {
      store.setFloat(c.key, *f);
    } else {
      store.setString(c.key, std::get<std::string>(*c.stored));
    }
  }
  engine::Log log;
  const PlayerSettings s = PlayerSettings::read(store, log);
  EXPECT_EQ(readText(s, c.key), c.read) << c.what;
  // An assertion and not an expectation, because the first line is read just below and would not
  // exist if the log were empty.
  ASSERT_EQ(log.lines().size(), c.bad ? 1u : 0u) << c.what;
  if (c.bad) {
    EXPECT_NE(log.lines()[0].find(std::string("\"") + c.key + "\""), std::string::npos)
        << log.lines()[0];
  }
  // Every other setting reads its default.
  const PlayerSettings defaults;
  // A bad value must not disturb its neighbours. A new setting needs its key here and a branch in
  // readText.
  for (const char* other : {"SoundOn", "TouchSensitivity", "InvertLook", "LeftHanded", "Quality"}) {
    if (std::string(other) != c.key) {
      EXPECT_EQ(readText(s, other), readText(defaults, other)) << other;
    }
  }
}

// The default sensitivity as text, expected wherever the stored one is absent or refused.
const std::string kOne = std::to_string(1.0f);

// Flags accept exactly "True" and "False", so "false", "yes", an empty text and a number all fall
// back. The sensitivity must be a float from 0.25 to 4, both ends included: 1.3 is kept although
// it is not a step, while the whole number 2 is refused for its type despite lying in range.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerSettingsReadTest,
    ::testing::Values(
        ReadCase{"no sound key", "SoundOn", std::nullopt, false, "on"},
        ReadCase{"sound off", "SoundOn", std::string("False"), false, "off"},
        ReadCase{"sound on", "SoundOn", std::string("True"), false, "on"},
        ReadCase{"sound in lower case", "SoundOn", std::string("false"), true, "on"},
        ReadCase{"sound as a number", "SoundOn", 0, true, "on"},
        ReadCase{"no sensitivity", "TouchSensitivity", std::nullopt, false, kOne},
        ReadCase{"the lowest", "TouchSensitivity", 0.25f, false, std::to_string(0.25f)},
        ReadCase{"the highest", "TouchSensitivity", 4.0f, false, std::to_string(4.0f)},
        ReadCase{"between steps", "TouchSensitivity", 1.3f, false, std::to_string(1.3f)},
        ReadCase{"below the range", "TouchSensitivity", 0.2f, true, kOne},
        ReadCase{"above the range", "TouchSensitivity", 4.5f, true, kOne},
        ReadCase{"zero", "TouchSensitivity", 0.0f, true, kOne},
        ReadCase{"a whole number", "TouchSensitivity", 2, true, kOne},
        ReadCase{"text", "TouchSensitivity", std::string("2"), true, kOne},
        ReadCase{"inverted", "InvertLook", std::string("True"), false, "on"},
        ReadCase{"inverted, as a number", "InvertLook", 1, true, "off"},
        ReadCase{"inverted, as a word", "InvertLook", std::string("yes"), true, "off"},
        ReadCase{"left-handed", "LeftHanded", std::string("True"), false, "on"},
        ReadCase{"right-handed", "LeftHanded", std::string("False"), false, "off"},
        ReadCase{"left-handed, empty", "LeftHanded", std::string(""), true, "off"},
        ReadCase{"no quality", "Quality", std::nullopt, false, "default"},
        ReadCase{"low", "Quality", std::string("Low"), false, "Low"},
        ReadCase{"high", "Quality", std::string("High"), false, "High"},
        ReadCase{"automatic", "Quality", std::string("Auto"), false, "Auto"},
        ReadCase{"lower case", "Quality", std::string("low"), true, "default"},
        ReadCase{"quality as a number", "Quality", 1, true, "default"}));

// The first store lives in its own block, so it is gone before the second one opens the same file;
// what the second reads can only have come from disk.
TEST(PlayerSettingsTest, EachSettingIsSavedAtOnceAndReadBackAfterARestart) {
  test::TempDir dir;
  const auto file = dir.path() / Store::kFileName;
  {
    engine::Log log;
    std::unique_ptr<Store> store = Store::open(file, log);
    PlayerSettings::writeSound(*store, false);
    PlayerSettings::writeSensitivity(*store, 2.8f);
    PlayerSettings::writeInvertLook(*store, true);
    PlayerSettings::writeLeftHanded(*store, true);
    PlayerSettings::writeQuality(*store, QualityLevel::Low);
    // Asked while the store is still open, so the saving cannot be left to its closing.
    EXPECT_EQ(store->unsavedKeys(), std::vector<std::string>{}) << "each write saves";
    EXPECT_EQ(store->getString("SoundOn"), "False");
    EXPECT_EQ(store->getString("InvertLook"), "True");
    EXPECT_EQ(store->getString("Quality"), "Low");
  }
  // A fresh log, so that the last check covers only the reopening and the read.
  engine::Log log;
  std::unique_ptr<Store> store = Store::open(file, log);
  const PlayerSettings s = PlayerSettings::read(*store, log);
  EXPECT_FALSE(s.soundOn);
  // Compared exactly: the float has to survive the trip through the file without rounding.
  EXPECT_EQ(s.sensitivity, 2.8f);
  EXPECT_TRUE(s.invertLook);
  EXPECT_TRUE(s.leftHanded);
  EXPECT_TRUE(s.chosenQuality);
  EXPECT_EQ(s.quality, QualityLevel::Low);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// A step goes to the nearest listed value above or below, even from between two: 1.3 goes up to
// 1.4 or down to 1.0. At 0.25 and 4 a further step outwards changes nothing.
TEST(PlayerSettingsTest, SensitivityStepsRunFromAQuarterToFourAndStopAtTheEnds) {
  const struct {
    float from;
    int direction;
    float to;
  } cases[] = {{1.0f, 1, 1.4f}, {1.0f, -1, 0.7f},   {0.25f, -1, 0.25f}, {4.0f, 1, 4.0f},
               {2.8f, 1, 4.0f}, {0.35f, -1, 0.25f}, {1.3f, 1, 1.4f},    {1.3f, -1, 1.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerSettings::stepSensitivity(c.from, c.direction), c.to)
        << c.from << " by " << c.direction;
  }
  // Every step lies within what a stored value may hold, rising.
  float last = 0.0f;
  for (const float step : PlayerSettings::kSensitivitySteps) {
    EXPECT_GE(step, PlayerSettings::kMinSensitivity);
    EXPECT_LE(step, PlayerSettings::kMaxSensitivity);
    // Strictly rising from above zero, so no step is repeated.
    EXPECT_GT(step, last);
    last = step;
  }
}

}  // namespace
