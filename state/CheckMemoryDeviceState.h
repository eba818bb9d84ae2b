#pragma once

// Class-wide value of the low-memory guard: once set, its dialog no longer opens in this run.
struct CheckMemoryDeviceState {
  struct Defaults {
    static constexpr bool NeverAsk = false;
  };

  static inline bool NeverAsk = Defaults::NeverAsk;

  static void reset() { NeverAsk = Defaults::NeverAsk; }
};
