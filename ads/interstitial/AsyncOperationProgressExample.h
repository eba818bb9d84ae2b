#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Routine.h"

// The loading panel. When it first becomes live it loads `SceneName` in the background and
// allows activation 4.13 s later; each LoadButton loads another scene the same way. A
// background load stops at 90 % until `isPlayClick` is set, so the panel shows for at least
// those 4.13 s on its first use. Once the scene it waited for has replaced the old one the
// panel hides itself: it sits on the ad object, which outlives every scene.
class AsyncOperationProgressExample : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<AsyncOperationProgressExample>& t);

  void setUp() override;

  // Starts a background load of the named scene.
  void LoadButton(const std::string& name);
  // Allows a loaded scene to replace the current one.
  void PlayNow();

  bool isPlayClick = false;
  std::string SceneName;  // loaded on the panel's own when it becomes live

  // Seconds from the panel's first becoming live to PlayNow.
  static constexpr float kPlayAfterSeconds = 4.13f;

 private:
  engine::Routine LoadScene(std::string name);
};
