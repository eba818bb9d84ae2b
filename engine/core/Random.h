#pragma once

#include <cstdint>

namespace engine {

// The engine's seedable random generator (xoshiro128**), the same sequence on every platform
// for a given seed.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);

  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A float in [min, max], both ends included.
  float range(float min, float max);
  // A float in [0, 1], both ends included.
  float value();
  std::uint32_t nextUint();

 private:
  std::uint32_t s_[4];
};

}  // namespace engine
