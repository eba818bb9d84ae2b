#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

// Keys and fixed value texts of the device's persistent key-value store. Stored strings are
// compared exactly, so "True" is not a cleared level.
struct PersistedKeys {
  static constexpr std::string_view kLevel1Cleared = "level1cleared";
  static constexpr std::string_view kLevel2Cleared = "level2cleared";
  static constexpr std::string_view kLevel3Cleared = "level3cleared";
  static constexpr std::string_view kLevel4Cleared = "level4cleared";
  static constexpr std::string_view kLevel5Cleared = "level5cleared";
  static constexpr std::string_view kBestScore = "bestScore";
  static constexpr std::string_view kPlayer = "Player";
  static constexpr std::string_view kSoundOn = "SoundOn";
  static constexpr std::string_view kPrivacy = "Privacy";
  // The player's settings (PlayerSettings); absent until the player changes one.
  static constexpr std::string_view kTouchSensitivity = "TouchSensitivity";  // float
  static constexpr std::string_view kInvertLook = "InvertLook";              // "True" or "False"
  static constexpr std::string_view kLeftHanded = "LeftHanded";              // "True" or "False"
  static constexpr std::string_view kQuality = "Quality";  // "High", "Low" or "Auto"

  // Value of a cleared level key and of an accepted privacy notice.
  static constexpr std::string_view kTrueText = "true";
  static constexpr std::string_view kSoundOnText = "True";
  static constexpr std::string_view kSoundOffText = "False";
  static constexpr std::string_view kPlayerOneText = "1";
  static constexpr std::string_view kPlayerTwoText = "2";

  static constexpr int kClearableLevels = 5;

  // Key recording that `level` (1..kClearableLevels) was cleared; it unlocks the next level.
  static constexpr std::string_view levelKey(int level) {
    if (level < 1 || level > kClearableLevels) {
      throw std::out_of_range("no cleared-level key for this level");
    }
    constexpr std::array<std::string_view, kClearableLevels> kKeys = {
        kLevel1Cleared, kLevel2Cleared, kLevel3Cleared, kLevel4Cleared, kLevel5Cleared};
    return kKeys[static_cast<std::size_t>(level - 1)];
  }
};
