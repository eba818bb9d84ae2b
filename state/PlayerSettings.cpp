/*
 * Turns the persistent store's loosely typed entries into a PlayerSettings and writes single
 * settings back. Reading starts from the struct's defaults and replaces a field only when its
 * stored value has the right type and an accepted content, so one bad entry never spoils the
 * others. Reading leaves the store as it is, while each writer changes one key and saves at once.
 * The switch texts are shared by reader and writers, which keeps a written switch readable.
 */
#include "state/PlayerSettings.h"

#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "state/PersistedKeys.h"

namespace {

using engine::QualityLevel;

void reportBad(engine::Log& log, std::string_view key, std::string_view expected,
               std::string_view fallback) {
  log.write("Settings: the stored \"" + std::string(key) + "\" is not " + std::string(expected) +
            "; using " + std::string(fallback));
}

// A "True" or "False" switch; `fallback` when absent or bad.
bool readSwitch(const engine::Store& store, engine::Log& log, std::string_view key, bool fallback) {
  const std::optional<engine::Store::Value> value = store.get(key);
  if (!value) {
    return fallback;
  }
  // A value of another type gives null here and falls through to the report, just as an unknown
  // text such as "true" does; the comparison is exact.
  if (const auto* text = std::get_if<std::string>(&*value)) {
    if (*text == PersistedKeys::kSoundOnText) {
      return true;
    }
    if (*text == PersistedKeys::kSoundOffText) {
      return false;
    }
  }
  reportBad(log, key, "\"True\" or \"False\"",
            fallback ? PersistedKeys::kSoundOnText : PersistedKeys::kSoundOffText);
  return fallback;
}

std::string_view switchText(bool on) {
  return on ? PersistedKeys::kSoundOnText : PersistedKeys::kSoundOffText;
}

}  // namespace

PlayerSettings PlayerSettings::read(const engine::Store& store, engine::Log& log) {
  PlayerSettings s;
  s.soundOn = readSwitch(store, log, PersistedKeys::kSoundOn, true);
  if (const auto value = store.get(PersistedKeys::kTouchSensitivity)) {
    const auto* number = std::get_if<float>(&*value);
    // The type test must come first, as the pointer is null for a value that is not a float. Both
    // ends of the range are accepted.
    if (number != nullptr && std::isfinite(*number) && *number >= kMinSensitivity &&
        *number <= kMaxSensitivity) {
      s.sensitivity = *number;
    } else {
      // The range and the default are spelled out in this message, so they must be changed
      // together with kMinSensitivity, kMaxSensitivity and the member's initial value.
      reportBad(log, PersistedKeys::kTouchSensitivity, "a number from 0.25 to 4", "1");
    }
  }
  s.invertLook = readSwitch(store, log, PersistedKeys::kInvertLook, false);
  s.leftHanded = readSwitch(store, log, PersistedKeys::kLeftHanded, false);
  if (const auto value = store.get(PersistedKeys::kQuality)) {
    const auto* text = std::get_if<std::string>(&*value);
    for (const QualityLevel level :
         {QualityLevel::High, QualityLevel::Low, QualityLevel::Automatic}) {
      if (text != nullptr && *text == engine::qualityName(level)) {
        s.quality = level;
        s.chosenQuality = true;
      }
    }
    // Still false after the loop means that the value was no string or matched no level name;
    // quality then keeps its initial value.
    if (!s.chosenQuality) {
      reportBad(log, PersistedKeys::kQuality, "\"High\", \"Low\" or \"Auto\"",
                "the platform's default");
    }
  }
  return s;
}

void PlayerSettings::writeSound(engine::Store& store, bool on) {
  store.setString(PersistedKeys::kSoundOn, switchText(on));
  store.save();
}

void PlayerSettings::writeSensitivity(engine::Store& store, float sensitivity) {
  store.setFloat(PersistedKeys::kTouchSensitivity, sensitivity);
  store.save();
}

void PlayerSettings::writeInvertLook(engine::Store& store, bool on) {
  store.setString(PersistedKeys::kInvertLook, switchText(on));
  store.save();
}

void PlayerSettings::writeLeftHanded(engine::Store& store, bool on) {
  store.setString(PersistedKeys::kLeftHanded, switchText(on));
  store.save();
}

void PlayerSettings::writeQuality(engine::Store& store, engine::QualityLevel level) {
  store.setString(PersistedKeys::kQuality, engine::qualityName(level));
  store.save();
}

// The value need not be one of the steps: from 0.6, up gives 0.7 and down gives 0.5. A direction
// of 0 counts as down. The search relies on kSensitivitySteps being in ascending order.
float PlayerSettings::stepSensitivity(float sensitivity, int direction) {
  if (direction > 0) {
    for (const float step : kSensitivitySteps) {
      if (step > sensitivity) {
        return step;
      }
    }
    return kMaxSensitivity;
  }
  for (auto it = kSensitivitySteps.rbegin(); it != kSensitivitySteps.rend(); ++it) {
    if (*it < sensitivity) {
      return *it;
    }
  }
  return kMinSensitivity;
}
