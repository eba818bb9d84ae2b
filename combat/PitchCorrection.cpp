#include "combat/PitchCorrection.h"

#include <array>

namespace {

// An open band (above, below) of pitch; a band with above == below holds that pitch alone.
struct Band {
  float above;
  float below;
  float correction;
};

// Looking up (pitch below 360) aims the arrow higher; looking down, lower. From 0 degrees on
// neighbouring bands overlap by a degree, and the earlier one wins the overlap.
constexpr std::array<Band, 41> kBands{{
    {339.0f, 341.0f, 0.24f},   {341.0f, 342.0f, 0.22f},   {342.0f, 343.0f, 0.2f},
    {343.0f, 344.0f, 0.18f},   {344.0f, 345.0f, 0.16f},   {345.0f, 346.0f, 0.14f},
    {346.0f, 347.0f, 0.12f},   {347.0f, 348.0f, 0.095f},  {348.0f, 349.0f, 0.08f},
    {349.0f, 350.0f, 0.065f},  {350.0f, 351.0f, 0.05f},   {351.0f, 352.0f, 0.035f},
    {352.0f, 353.0f, 0.005f},  {353.0f, 354.0f, -0.01f},  {354.0f, 355.0f, -0.03f},
    {355.0f, 356.0f, -0.055f}, {356.0f, 357.0f, -0.065f}, {357.0f, 358.0f, -0.087f},
    {358.0f, 359.0f, -0.1f},   {359.0f, 361.0f, -0.125f}, {0.0f, 0.0f, -0.12f},
    {0.0f, 1.0f, -0.15f},      {1.0f, 3.0f, -0.15f},      {2.0f, 4.0f, -0.165f},
    {3.0f, 5.0f, -0.18f},      {4.0f, 6.0f, -0.2f},       {5.0f, 7.0f, -0.22f},
    {6.0f, 8.0f, -0.24f},      {7.0f, 9.0f, -0.275f},     {8.0f, 10.0f, -0.28f},
    {9.0f, 11.0f, -0.3f},      {10.0f, 12.0f, -0.315f},   {11.0f, 13.0f, -0.335f},
    {12.0f, 14.0f, -0.35f},    {13.0f, 15.0f, -0.37f},    {14.0f, 16.0f, -0.4f},
    {15.0f, 17.0f, -0.415f},   {16.0f, 18.0f, -0.435f},   {17.0f, 19.0f, -0.455f},
    {18.0f, 20.0f, -0.455f},   {19.0f, 21.0f, -0.48f},
}};

bool holds(const Band& band, float pitch) {
  if (band.above == band.below) {
    return pitch == band.above;
  }
  return band.above < pitch && pitch < band.below;
}

}  // namespace

std::optional<float> PitchCorrection::forPitch(float pitchDegrees) {
  for (const Band& band : kBands) {
    if (holds(band, pitchDegrees)) {
      return band.correction;
    }
  }
  return std::nullopt;
}
