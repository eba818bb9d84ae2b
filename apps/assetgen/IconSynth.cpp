#include "apps/assetgen/IconSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour kGreenTop{0.13f, 0.28f, 0.16f};
constexpr Colour kGreenBottom{0.05f, 0.14f, 0.08f};
constexpr Colour kMoon{0.91f, 0.89f, 0.78f};
constexpr Colour kWood{0.80f, 0.53f, 0.27f};
constexpr Colour kString{0.95f, 0.92f, 0.85f};
constexpr Colour kHead{0.84f, 0.85f, 0.87f};
constexpr Colour kFletching{0.78f, 0.25f, 0.18f};

// The mark's drawing, in units of its own half-width with the origin at the centre and y up:
// a bow drawn to the left, the arrow on the string pointing right. Every stroke lies within
// kMarkRadius of the centre.
constexpr float kMarkRadius = 0.86f;
constexpr float kBowCentreX = -0.9f;
constexpr float kBowRadius = 1.3f;
constexpr float kBowHalfAngle = 0.66f;  // radians either side of the bow's middle
constexpr float kNockX = -0.55f;
constexpr float kTipX = 0.85f;

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Coverage of a shape at signed distance d (negative inside), over a pixel of width w.
float cover(float d, float w) {
  return std::clamp(0.5f - d / w, 0.0f, 1.0f);
}

void blend(Colour& out, const Colour& c, float alpha) {
  out.r += (c.r - out.r) * alpha;
  out.g += (c.g - out.g) * alpha;
  out.b += (c.b - out.b) * alpha;
}

// The bow's limbs: an arc, thickest at the grip, and the distance to it.
float bowDistance(float x, float y) {
  const float angle = std::atan2(y, x - kBowCentreX);
  const float clamped = std::clamp(angle, -kBowHalfAngle, kBowHalfAngle);
  const float thickness = 0.09f - 0.05f * std::abs(clamped) / kBowHalfAngle;
  const float ax = kBowCentreX + kBowRadius * std::cos(clamped);
  const float ay = kBowRadius * std::sin(clamped);
  return std::hypot(x - ax, y - ay) - thickness;
}

// Paints the mark's strokes over `out` at mark coordinates (x, y); w is a pixel's width there.
void paintMark(Colour& out, float x, float y, float w) {
  blend(out, kMoon, 0.16f * cover(std::hypot(x - 0.1f, y) - 0.7f, w));
  const float tipX = kBowCentreX + kBowRadius * std::cos(kBowHalfAngle);
  const float tipY = kBowRadius * std::sin(kBowHalfAngle);
  const float string = std::min(segmentDistance(x, y, tipX, tipY, kNockX, 0.0f),
                                segmentDistance(x, y, tipX, -tipY, kNockX, 0.0f));
  blend(out, kString, cover(string - 0.018f, w));
  blend(out, kWood, cover(bowDistance(x, y), w));
  blend(out, kString,
        cover(segmentDistance(x, y, kNockX - 0.1f, 0.0f, kTipX - 0.15f, 0.0f) - 0.028f, w));
  // The head: a triangle whose point is the arrow's tip.
  const float head = std::max({x - kTipX, std::abs(y) * 2.2f - (kTipX - x), kTipX - 0.22f - x});
  blend(out, kHead, cover(head / 1.2f, w));
  // The fletching: two vanes behind the nock.
  for (const float side : {1.0f, -1.0f}) {
    const float vane = segmentDistance(x, y, kNockX - 0.05f, 0.0f, kNockX - 0.2f, side * 0.13f);
    const float back = std::max(x - (kNockX + 0.08f), (kNockX - 0.25f) - x);
    blend(out, kFletching, cover(std::max(vane - 0.035f, back), w));
  }
}

// An icon of `size` pixels whose mark's half-width is `markScale` of the icon's width; the
// corners are cut round with radius `cornerRadius` (a fraction of the width; 0 fills it).
TextureSynth::Image icon(std::string name, int size, float markScale, float cornerRadius) {
  TextureSynth::Image image{std::move(name), size, size, {}};
  image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const float pixel = 1.0f / static_cast<float>(size);
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      // The pixel's centre as a fraction of the icon from its centre, y up.
      const float fx = (static_cast<float>(col) + 0.5f) * pixel - 0.5f;
      const float fy = 0.5f - (static_cast<float>(row) + 0.5f) * pixel;
      Colour c = kGreenTop;
      blend(c, kGreenBottom, 0.5f - fy);
      paintMark(c, fx / markScale, fy / markScale, pixel / markScale);
      float alpha = 1.0f;
      if (cornerRadius > 0.0f) {
        const float inner = 0.5f - cornerRadius;
        const float qx = std::max(std::abs(fx) - inner, 0.0f);
        const float qy = std::max(std::abs(fy) - inner, 0.0f);
        alpha = cover(std::hypot(qx, qy) - cornerRadius, pixel);
      }
      const std::array<float, 4> rgba{c.r, c.g, c.b, alpha};
      for (std::size_t i = 0; i < 4; ++i) {
        image.rgba[(static_cast<std::size_t>(row) * size + col) * 4 + i] =
            static_cast<std::uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
      }
    }
  }
  return image;
}

}  // namespace

std::vector<TextureSynth::Image> IconSynth::icons() {
  // The maskable mark reaches to kSafeRadius at most, its strokes' width included.
  const float maskable = kSafeRadius / (kMarkRadius + 0.05f);
  const float any = 0.48f;
  return {icon("icon-192", 192, any, 0.18f), icon("icon-512", 512, any, 0.18f),
          icon("icon-maskable-192", 192, maskable, 0.0f),
          icon("icon-maskable-512", 512, maskable, 0.0f),
          icon("apple-touch-icon", 180, maskable, 0.0f)};
}
