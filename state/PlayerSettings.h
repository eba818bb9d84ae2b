#pragma once

#include <array>
#include <string_view>

#include "engine/render/GraphicsQuality.h"

namespace engine {
class Log;
class Store;
}  // namespace engine

// The settings a player changes on the settings screen, each under a store key of its own
// (PersistedKeys): the sound switch, the touch pad's sensitivity and inverted look, mirrored
// controls for left-handed play and the graphics quality. A key that is absent holds the
// default; a stored value of the wrong type or out of range reads as the default, with one log
// line, so a store that was never touched reads the defaults without a word.
struct PlayerSettings {
  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 4.0f;
  // The steps of the settings screen's sensitivity buttons, each about 1.4 times the last.
  static constexpr std::array<float, 9> kSensitivitySteps = {0.25f, 0.35f, 0.5f, 0.7f, 1.0f,
                                                             1.4f,  2.0f,  2.8f, 4.0f};

  bool soundOn = true;
  float sensitivity = 1.0f;  // times the touch pad's own
  bool invertLook = false;   // a swipe up tilts the view down
  bool leftHanded = false;   // joystick on the right, fire and buttons on the left
  // What the player chose; `chosenQuality` false means the platform's default.
  engine::QualityLevel quality = engine::QualityLevel::High;
  bool chosenQuality = false;

  // Reads every setting; each bad stored value writes one log line.
  static PlayerSettings read(const engine::Store& store, engine::Log& log);

  // Each writes its key and saves the store at once.
  static void writeSound(engine::Store& store, bool on);
  static void writeSensitivity(engine::Store& store, float sensitivity);
  static void writeInvertLook(engine::Store& store, bool on);
  static void writeLeftHanded(engine::Store& store, bool on);
  static void writeQuality(engine::Store& store, engine::QualityLevel level);

  // The next or previous step from `sensitivity` (clamped at the ends).
  static float stepSensitivity(float sensitivity, int direction);
};
