#pragma once

#include "state/ClassWide.h"

// Class-wide value of the low-memory guard: once set, its dialog no longer opens in this run.
#define STAGBOW_CHECK_MEMORY_DEVICE_VALUES(VALUE) VALUE(bool, NeverAsk, false)

struct CheckMemoryDeviceState {
  STAGBOW_CLASS_WIDE_VALUES(STAGBOW_CHECK_MEMORY_DEVICE_VALUES)
};

#undef STAGBOW_CHECK_MEMORY_DEVICE_VALUES
