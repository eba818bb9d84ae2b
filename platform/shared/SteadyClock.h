#pragma once

#include "platform/shared/FrameClock.h"

namespace platform {

// The system's monotonic clock: std::chrono::steady_clock, which the browser build reads from
// the page's performance clock.
class SteadyClock : public FrameClock {
 public:
  double seconds() const override;
};

}  // namespace platform
