/*
 * Gives monotonic time in seconds; only the difference between two readings has meaning.
 */
#include "platform/shared/SteadyClock.h"

#include <chrono>

namespace platform {

double SteadyClock::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
