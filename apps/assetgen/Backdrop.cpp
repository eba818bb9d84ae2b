/*
 * Paints a landscape pixel by pixel, back to front: sky gradient, sun with its glow, then three
 * hill layers from far to near, with pines on the middle one. Each hill is mixed over the colour
 * so far by a coverage from 0 to 1 that ramps across one pixel height, which smooths its edge.
 * Nothing is random, so the same light gives the same pixels.
 */
#include "apps/assetgen/Backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Colour = std::array<float, 3>;

Colour mix(const Colour& a, const Colour& b, float t) {
  // The clamp lets callers pass raw ramps: disc plus glow reaches 1.35 at the sun's centre, and
  // the ground's depth factor is negative above the ridge.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

struct Palette {
  Colour skyTop, skyHorizon, sun, haze;
  std::array<Colour, 3> hills;  // far to near
  Colour trees;
};

const Palette& palette(Backdrop::Light light) {
  static const Palette kDay{{0.30f, 0.52f, 0.85f},
                            {0.78f, 0.87f, 0.95f},
                            {1.0f, 0.97f, 0.85f},
                            {0.70f, 0.80f, 0.86f},
                            {{{0.42f, 0.58f, 0.52f}, {0.30f, 0.52f, 0.24f}, {0.20f, 0.42f, 0.14f}}},
                            {0.10f, 0.26f, 0.12f}};
  static const Palette kEvening{
      {0.16f, 0.18f, 0.42f},
      {0.98f, 0.66f, 0.38f},
      {1.0f, 0.88f, 0.6f},
      {0.80f, 0.55f, 0.45f},
      {{{0.45f, 0.36f, 0.42f}, {0.26f, 0.28f, 0.22f}, {0.14f, 0.18f, 0.10f}}},
      {0.06f, 0.09f, 0.06f}};
  return light == Backdrop::Light::Day ? kDay : kEvening;
}

// The ridge of hill layer i at x (fractions of the width), as a fraction of the height.
float ridge(int i, float x) {
  const float base[] = {0.52f, 0.6f, 0.72f};
  const float k = static_cast<float>(i + 1);
  // y grows downwards, so a positive wave lifts the ridge. The waves shift it by at most 0.063 in
  // all: layer 0 stays between 0.457 and 0.583.
  return base[i] - 0.035f * std::sin(x * 5.1f / k + 1.7f * k) - 0.02f * std::sin(x * 11.3f + k) -
         0.008f * std::sin(x * 29.0f + 3.1f * k);
}

// Pines on the middle hill: 1 inside a tree's outline, feathered over `px` (a pixel).
float tree(float x, float y, float px) {
  float cover = 0.0f;
  for (int t = 0; t < 14; ++t) {
    const float tx =
        0.04f + 0.071f * static_cast<float>(t) + 0.02f * std::sin(static_cast<float>(t) * 2.3f);
    const float h = 0.05f + 0.03f * (0.5f + 0.5f * std::sin(static_cast<float>(t) * 1.7f));
    const float foot = ridge(1, tx) + 0.01f;
    const float top = foot - h;
    if (y < top || y > foot) {
      continue;
    }
    const float half = (y - top) * 0.3f;  // a cone, wider at the foot
    // The factor 1.6 is 1280 / 800: it turns a distance in widths into heights, the unit of `half`
    // and `px`.
    const float d = std::abs(x - tx) * 1.6f - half;
    // On the outline d is 0 and the cover 0.5. Taking the maximum keeps overlapping trees from
    // adding up.
    cover = std::max(cover, std::clamp(0.5f - d / px, 0.0f, 1.0f));
  }
  return cover;
}

}  // namespace

TextureSynth::Image Backdrop::painted(std::string name, Light light) {
  const Palette& p = palette(light);
  TextureSynth::Image image{std::move(name), kWidth, kHeight, {}, true};
  image.rgba.reserve(static_cast<std::size_t>(kWidth) * kHeight * 4);
  const float px = 1.0f / static_cast<float>(kHeight);  // a pixel, in heights
  const float sunX = light == Light::Day ? 0.8f : 0.14f;
  const float sunY = light == Light::Day ? 0.2f : 0.46f;
  for (int j = 0; j < kHeight; ++j) {
    for (int i = 0; i < kWidth; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) / kWidth;
      const float y = (static_cast<float>(j) + 0.5f) / kHeight;
      // Reaches the horizon colour at y = 0.6 and stays there.
      Colour c = mix(p.skyTop, p.skyHorizon, std::pow(y / 0.6f, 1.4f));
      const float sun = std::hypot((x - sunX) * 1.6f, y - sunY);
      c = mix(c, p.sun,
              std::clamp(0.5f - (sun - 0.045f) / px, 0.0f, 1.0f) + 0.35f * std::exp(-sun * 9.0f));
      for (int layer = 0; layer < 3; ++layer) {
        const float top = ridge(layer, x);
        const float cover = std::clamp(0.5f + (y - top) / px, 0.0f, 1.0f);
        // Lighter on the ridge, darker below it, and hazier the farther the layer.
        Colour ground =
            mix(p.hills[layer], mix(p.hills[layer], {0, 0, 0}, 0.35f), (y - top) * 3.0f);
        // Haze shares are 0.5, 0.25 and 0, so the nearest hill stays clear.
        ground = mix(ground, p.haze, 0.25f * static_cast<float>(2 - layer));
        c = mix(c, ground, cover);
        // Painted before layer 2, so the nearest hill covers whatever reaches below its ridge.
        if (layer == 1) {
          c = mix(c, p.trees,
                  tree(x, y, px * 1.6f) *
                      (1.0f - std::clamp(0.5f + (y - ridge(2, x)) / px, 0.0f, 1.0f)));
        }
      }
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      image.rgba.insert(image.rgba.end(), {byte(c[0]), byte(c[1]), byte(c[2]), 255});
    }
  }
  return image;
}
