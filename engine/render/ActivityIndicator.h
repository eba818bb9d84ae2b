#pragma once

#include <vector>

#include "engine/gui/DrawCommand.h"
#include "engine/scene/Device.h"

namespace engine {

// The device's busy spinner as the desktop draws it over everything: a small ring of dots at
// the middle of the screen, their brightness running round once a second (real time, so a
// stopped game still spins). The large style is half again as big.
class ActivityIndicator {
 public:
  static constexpr int kDots = 8;

  // The spinner's draw commands for a screen of width x height GUI pixels.
  static std::vector<DrawCommand> commands(ActivityIndicatorStyle style, double realSeconds,
                                           int width, int height);
};

}  // namespace engine
