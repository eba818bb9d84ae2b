#include "apps/assetgen/TextureSynth.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "apps/assetgen/Backdrop.h"
#include "apps/assetgen/ButtonArt.h"
#include "apps/assetgen/Lettering.h"

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

using Painter = std::function<Rgba(float x, float y)>;  // x and y from 0 to 1, top-left origin

// Each pixel is the average of 4 x 4 samples (weighted by their alpha), so that the shapes'
// edges are smooth.
TextureSynth::Image paint(std::string name, int w, int h, const Painter& painter) {
  constexpr int kSamples = 4;
  TextureSynth::Image image{std::move(name), w, h, {}};
  image.rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      float sum[4] = {0, 0, 0, 0};
      for (int s = 0; s < kSamples * kSamples; ++s) {
        const int column = s % kSamples;
        const int row = s / kSamples;
        const float x = (static_cast<float>(i) + (static_cast<float>(column) + 0.5f) / kSamples) /
                        static_cast<float>(w);
        const float y = (static_cast<float>(j) + (static_cast<float>(row) + 0.5f) / kSamples) /
                        static_cast<float>(h);
        const Rgba c = painter(x, y);
        const float a = static_cast<float>(c.a);
        sum[0] += static_cast<float>(c.r) * a;
        sum[1] += static_cast<float>(c.g) * a;
        sum[2] += static_cast<float>(c.b) * a;
        sum[3] += a;
      }
      const auto channel = [&](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
      };
      const float a = sum[3];
      image.rgba.insert(image.rgba.end(),
                        {channel(a > 0 ? sum[0] / a : 0), channel(a > 0 ? sum[1] / a : 0),
                         channel(a > 0 ? sum[2] / a : 0), channel(a / (kSamples * kSamples))});
    }
  }
  return image;
}

float distanceFromCentre(float x, float y) {
  return std::hypot(x - 0.5f, y - 0.5f);
}

// A round button face with a rim.
Painter disc(Rgba face, Rgba rim) {
  return [=](float x, float y) {
    const float d = distanceFromCentre(x, y);
    if (d > 0.5f)
      return Rgba{0, 0, 0, 0};
    return d > 0.42f ? rim : face;
  };
}

// A rounded panel with a border.
Painter panel(Rgba fill, Rgba border) {
  return [=](float x, float y) {
    const float edge = std::min({x, y, 1 - x, 1 - y});
    return edge < 0.04f ? border : fill;
  };
}

// The aiming mark: a thin ring with a cross and a centre dot.
Rgba crosshair(float x, float y) {
  const float d = distanceFromCentre(x, y);
  const bool ring = std::abs(d - 0.35f) < 0.025f;
  const bool cross =
      (std::abs(x - 0.5f) < 0.015f || std::abs(y - 0.5f) < 0.015f) && d > 0.12f && d < 0.48f;
  const bool dot = d < 0.03f;
  return ring || cross || dot ? Rgba{255, 40, 40, 230} : Rgba{0, 0, 0, 0};
}

// Two bars for pause, a triangle for resume, a circular arrow for restart, lines for the menu.
Painter symbol(const std::function<bool(float, float)>& inside) {
  return [=](float x, float y) {
    if (distanceFromCentre(x, y) > 0.5f)
      return Rgba{0, 0, 0, 0};
    return inside(x, y) ? Rgba{255, 255, 255, 255} : Rgba{40, 90, 40, 220};
  };
}

// The full-screen blood overlay: clear in the middle, darkening red toward the edges.
Rgba bloodVignette(float x, float y) {
  const float d = distanceFromCentre(x, y);
  const float a = std::clamp((d - 0.25f) * 2.4f, 0.0f, 1.0f);
  return {150, 0, 0, static_cast<std::uint8_t>(a * 210.0f)};
}

// The scope overlay, stretched over the whole screen: a round view (round on a 16:10 screen)
// in black, with a dark rim fading into it and a reticle. The reticle's centre is the shot's
// aiming point on foot, (0.4666, 0.5) of the view; the short bar above it, at 0.4478, is where
// a shot from horseback goes.
constexpr float kScopeAspect = 1.6f;
constexpr float kAimX = 0.4666f;
constexpr float kAimY = 0.5f;
constexpr float kHorseAimY = 1.0f - 0.55222f;

Rgba scope(float x, float y) {
  const float dx = (x - kAimX) * kScopeAspect;  // in screen heights
  const float dy = y - kAimY;
  const float d = std::hypot(dx, dy);
  constexpr float kRadius = 0.43f;
  if (d > kRadius) {
    return {0, 0, 0, 255};
  }
  // The rim: a dark band that fades into the clear view.
  const float rim = std::clamp((d - (kRadius - 0.05f)) / 0.05f, 0.0f, 1.0f);
  Rgba c{0, 0, 0, static_cast<std::uint8_t>(std::lround(rim * rim * 235.0f))};
  const float ax = std::abs(dx);
  const float ay = std::abs(dy);
  // Thick posts from the rim toward the centre, thin lines across it, a dot at the centre.
  const bool posts = (ax < 0.006f && ay > 0.15f) || (ay < 0.006f && ax > 0.15f);
  const bool lines = (ax < 0.0013f && ay <= 0.15f) || (ay < 0.0013f && ax <= 0.15f);
  const bool dot = d < 0.0045f;
  const bool ticks = ax < 0.012f && std::abs(std::fmod(ay + 0.025f, 0.05f) - 0.025f) < 0.0013f &&
                     ay > 0.02f && ay < 0.15f && dy > 0.0f;
  const bool horse = std::abs(y - kHorseAimY) < 0.0016f && ax < 0.02f;
  if (posts || lines || dot || ticks) {
    c = {0, 0, 0, 235};
  }
  if (horse) {
    c = {200, 30, 30, 235};
  }
  return c;
}

// The splash's loading bar: a dark rounded trough with a light edge, and its gold fill.
Rgba loadingFrame(float x, float y) {
  const float u = x * 16.0f;  // in heights
  const float cx = std::clamp(u, 0.5f, 15.5f);
  const float d = std::hypot(u - cx, y - 0.5f);
  if (d > 0.48f) {
    return {0, 0, 0, 0};
  }
  return d > 0.38f ? Rgba{240, 220, 160, 230} : Rgba{10, 15, 10, 200};
}

Rgba loadingFill(float, float y) {
  const auto g = static_cast<std::uint8_t>(210 - 80 * y);
  return {250, g, 60, 255};
}

// The radar's face: a translucent disc with two range rings.
Rgba radarFace(float x, float y) {
  const float d = distanceFromCentre(x, y);
  if (d > 0.5f) {
    return {0, 0, 0, 0};
  }
  const bool ring = std::abs(d - 0.25f) < 0.006f || d > 0.49f;
  return ring ? Rgba{140, 220, 140, 220} : Rgba{10, 40, 10, 150};
}

// The compass: a needle pointing north (up), red above and white below.
Rgba compassNeedle(float x, float y) {
  const float half = std::abs(x - 0.5f);
  const float width = 0.18f * (1.0f - std::abs(y - 0.5f) * 2.0f);
  if (half > width) {
    return {0, 0, 0, 0};
  }
  return y < 0.5f ? Rgba{220, 30, 30, 255} : Rgba{240, 240, 240, 255};
}

bool pauseBars(float x, float y) {
  return y > 0.3f && y < 0.7f && ((x > 0.35f && x < 0.45f) || (x > 0.55f && x < 0.65f));
}

bool playTriangle(float x, float y) {
  return x > 0.38f && x < 0.7f && std::abs(y - 0.5f) < (0.7f - x) * 0.7f;
}

bool restartRing(float x, float y) {
  const float d = distanceFromCentre(x, y);
  return d > 0.2f && d < 0.3f && !(x > 0.5f && y < 0.5f);
}

bool menuLines(float x, float y) {
  const float row = std::fmod(y * 5.0f, 1.0f);
  return x > 0.3f && x < 0.7f && y > 0.3f && y < 0.7f && row < 0.45f;
}

// The on-screen touch controls' light rim.
constexpr Rgba kTouchRim{255, 255, 255, 170};

// The joystick's base: a faint disc with a rim and four notches; its knob: a lighter disc.
Rgba joystickBase(float x, float y) {
  const float d = distanceFromCentre(x, y);
  if (d > 0.5f)
    return Rgba{0, 0, 0, 0};
  if (d > 0.47f)
    return kTouchRim;
  const bool notch =
      d > 0.36f && d < 0.42f && (std::abs(x - 0.5f) < 0.015f || std::abs(y - 0.5f) < 0.015f);
  return notch ? kTouchRim : Rgba{20, 20, 20, 60};
}

Rgba joystickKnob(float x, float y) {
  const float d = distanceFromCentre(x, y);
  if (d > 0.5f)
    return Rgba{0, 0, 0, 0};
  return d > 0.42f ? Rgba{255, 255, 255, 220} : Rgba{210, 210, 210, 150};
}

// Where a finger rests on the touch pad: a thin ring.
Rgba touchSpot(float x, float y) {
  return std::abs(distanceFromCentre(x, y) - 0.42f) < 0.05f ? kTouchRim : Rgba{0, 0, 0, 0};
}

bool padlock(float x, float y) {
  const float d = std::hypot(x - 0.5f, y - 0.42f);
  const bool shackle = y < 0.45f && d > 0.1f && d < 0.16f;
  const bool body = y >= 0.45f && y < 0.72f && x > 0.32f && x < 0.68f;
  return shackle || body;
}

// A level's tile: a landscape panel with one light dot per level number, in a row.
Painter levelTile(int level, Rgba sky, Rgba ground) {
  return [=](float x, float y) {
    const float edge = std::min({x, y, 1 - x, 1 - y});
    if (edge < 0.03f) {
      return Rgba{230, 190, 60, 255};
    }
    for (int i = 0; i < level; ++i) {
      const float cx = 0.5f + (static_cast<float>(i) - static_cast<float>(level - 1) / 2) * 0.12f;
      if (std::hypot((x - cx) * 1.6f, y - 0.35f) < 0.05f) {
        return Rgba{255, 250, 220, 255};
      }
    }
    return y < 0.6f ? sky : ground;
  };
}

// A locked level: the tile greyed, with a padlock over it instead of the dots.
Painter lockedTile() {
  const Painter tile = levelTile(0, {90, 90, 100, 255}, {60, 60, 60, 255});  // no dots
  return [=](float x, float y) { return padlock(x, y) ? Rgba{200, 200, 200, 255} : tile(x, y); };
}

constexpr Lettering::Colour kGold{250, 210, 90, 255};
constexpr Lettering::Colour kWhite{255, 255, 255, 255};

TextureSynth::Image lettered(TextureSynth::Image image, const Lettering& lettering,
                             const std::vector<Lettering::Line>& lines) {
  for (const Lettering::Line& line : lines) {
    lettering.draw(image.rgba, image.width, image.height, line);
  }
  return image;
}

// A level's banner at the top of its HUD: the level's number over its ground's name.
TextureSynth::Image banner(std::string name, const Lettering& lettering, const std::string& title,
                           const std::string& ground) {
  return lettered(
      paint(std::move(name), 512, 160, panel({60, 40, 10, 200}, {230, 190, 60, 255})), lettering,
      {{title, 0.5f, 0.38f, 0.4f, 0.86f, kGold}, {ground, 0.5f, 0.74f, 0.22f, 0.86f, kWhite}});
}

// A dialogue's card: rounded corners, a gold rim with a dark line inside it, and a face that
// darkens downward; `aspect` is its width over its height.
Painter card(Rgba top, Rgba bottom, float aspect) {
  return [=](float x, float y) {
    const float u = x * aspect;  // in heights
    const float r = 0.06f;
    const float cx = std::clamp(u, r, aspect - r);
    const float cy = std::clamp(y, r, 1.0f - r);
    const float d = r - std::hypot(u - cx, y - cy);  // depth inside the edge, in heights
    if (d < 0.0f) {
      return Rgba{0, 0, 0, 0};
    }
    if (d < 0.022f) {
      const auto g = static_cast<std::uint8_t>(230 - 70 * y);
      return Rgba{250, g, static_cast<std::uint8_t>(90 - 40 * y), 255};
    }
    if (d < 0.028f) {
      return Rgba{30, 20, 5, 255};
    }
    const auto mixed = [&](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(static_cast<float>(a) +
                                       (static_cast<float>(b) - static_cast<float>(a)) * y);
    };
    return Rgba{mixed(top.r, bottom.r), mixed(top.g, bottom.g), mixed(top.b, bottom.b),
                mixed(top.a, bottom.a)};
  };
}

// A panel of the HUD (game over, pause, level clear) with its title above its buttons, shown
// at half the screen's width and 0.55 of its height.
TextureSynth::Image titled(std::string name, Rgba top, Rgba bottom, const std::string& title,
                           const Lettering& lettering) {
  return lettered(paint(std::move(name), 640, 440, card(top, bottom, 640.0f / 440.0f)), lettering,
                  {{title, 0.5f, 0.22f, 0.17f, 0.84f, kGold}});
}

// A level's tile in the menus, open or locked, with its number written under the dots.
TextureSynth::Image tile(std::string name, int w, int h, const Painter& painter, int level,
                         const Lettering& lettering) {
  return lettered(paint(std::move(name), w, h, painter), lettering,
                  {{"LEVEL " + std::to_string(level), 0.5f, 0.78f, 0.22f, 0.84f, kWhite}});
}

// The game's title over the splash: a drawn bow with its arrow behind the gold name.
Rgba titleEmblem(float x, float y) {
  const float u = (x - 0.5f) * 2.56f;  // the image is 2.56 times wider than high
  const float v = y - 0.5f;
  // The bow: an arc over the name, its ends at v = 0.05, its middle at the top; thinner toward
  // its tips.
  const float arc = std::hypot(u, v - 1.01f) - 1.46f;
  const float thickness = 0.04f * (1.0f - 0.6f * std::min(std::abs(u) / 1.1f, 1.0f));
  const bool bow = std::abs(arc) < thickness && v < 0.05f;
  const bool string = std::abs(v - 0.05f) < 0.005f && std::abs(u) < 1.1f;
  // The arrow, nocked on the string and pointing up.
  const bool shaft = std::abs(u) < 0.012f && v > -0.42f && v < 0.12f;
  const bool head = v > -0.5f && v <= -0.42f && std::abs(u) < (v + 0.5f) * 0.5f;
  const bool fletching =
      v > 0.02f && v < 0.12f && std::abs(u) < 0.012f + (v - 0.02f) * 0.4f && std::abs(u) > 0.012f;
  if (head || shaft) {
    return {225, 215, 190, 255};
  }
  if (fletching) {
    return {200, 40, 30, 255};
  }
  if (bow) {
    return {130, 78, 28, 255};
  }
  return string ? Rgba{235, 230, 210, 220} : Rgba{0, 0, 0, 0};
}

// A picture of the cross-promotion banner: another game's name.
TextureSynth::Image promo(std::string name, const Painter& painter, const std::string& game,
                          const Lettering& lettering) {
  return lettered(
      paint(std::move(name), 384, 96, painter), lettering,
      {{game, 0.5f, 0.4f, 0.42f, 0.86f, kWhite}, {"MORE GAMES", 0.5f, 0.76f, 0.22f, 0.86f, kGold}});
}

}  // namespace

std::vector<TextureSynth::Image> TextureSynth::resources() {
  return {
      // The health bar: a frame drawn over its fill.
      paint("clockBG", 128, 16,
            [](float x, float y) {
              // A border 2 pixels wide all round.
              const bool border =
                  x < 2.0f / 128 || x > 126.0f / 128 || y < 2.0f / 16 || y > 14.0f / 16;
              return border ? Rgba{230, 230, 230, 255} : Rgba{0, 0, 0, 0};
            }),
      paint("clockFG", 128, 16,
            [](float, float y) {
              const auto shade = static_cast<std::uint8_t>(200 - 80 * y);
              return Rgba{40, shade, 40, 255};
            }),
      paint("texBG", 64, 16, panel({120, 0, 0, 220}, {20, 20, 20, 255})),
      paint("game-over", 256, 128, panel({20, 20, 20, 230}, {200, 0, 0, 255})),
      paint("texPause", 256, 256, panel({10, 30, 10, 220}, {200, 200, 200, 255})),
      paint("pause", 64, 64, symbol(pauseBars)),
      paint("targetPointer_new", 64, 64, crosshair),
      paint("texResume", 64, 64, symbol(playTriangle)),
      paint("texRestart", 64, 64, symbol(restartRing)),
      paint("texMenu", 64, 64, symbol(menuLines)),
  };
}

namespace {

// Smooth seeded value noise in [0, 1] that tiles every `period` cells.
float noise(float x, float y, int period, std::uint32_t seed) {
  auto cell = [&](int i, int j) {
    std::uint32_t h = static_cast<std::uint32_t>((i % period + period) % period) * 73856093u ^
                      static_cast<std::uint32_t>((j % period + period) % period) * 19349663u ^
                      seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
  };
  const float fx = x * static_cast<float>(period);
  const float fy = y * static_cast<float>(period);
  const int i = static_cast<int>(std::floor(fx));
  const int j = static_cast<int>(std::floor(fy));
  const float u = fx - static_cast<float>(i);
  const float v = fy - static_cast<float>(j);
  const float su = u * u * (3 - 2 * u);
  const float sv = v * v * (3 - 2 * v);
  const float top = cell(i, j) + (cell(i + 1, j) - cell(i, j)) * su;
  const float bottom = cell(i, j + 1) + (cell(i + 1, j + 1) - cell(i, j + 1)) * su;
  return top + (bottom - top) * sv;
}

Painter grain(float floor, const std::function<float(float, float)>& pattern) {
  return [=](float x, float y) {
    const auto g = static_cast<std::uint8_t>(255.0f * (floor + (1.0f - floor) * pattern(x, y)));
    return Rgba{g, g, g, 255};
  };
}

}  // namespace

const std::vector<TextureSynth::Image>& TextureSynth::surfaces() {
  static const std::vector<Image> kSurfaces = {
      paint("fur", 32, 32,
            grain(0.78f,
                  [](float x, float y) {
                    return 0.6f * noise(x, y, 16, 1) + 0.4f * noise(x, y * 0.25f, 4, 2);
                  })),
      paint("hide", 32, 32, grain(0.82f, [](float x, float y) { return noise(x, y, 8, 3); })),
      paint("bark", 32, 32,
            grain(0.6f,
                  [](float x, float y) {
                    return 0.7f * noise(x, y * 0.125f, 8, 4) + 0.3f * noise(x, y, 16, 5);
                  })),
      paint("leaves", 32, 32,
            grain(0.62f,
                  [](float x, float y) {
                    return 0.5f * noise(x, y, 4, 6) + 0.5f * noise(x, y, 16, 7);
                  })),
      paint("stone", 32, 32,
            grain(0.7f,
                  [](float x, float y) {
                    return 0.6f * noise(x, y, 4, 8) + 0.4f * noise(x, y, 32, 9);
                  })),
      paint("cloth", 32, 32,
            grain(0.86f,
                  [](float x, float y) {
                    const bool weave =
                        (static_cast<int>(x * 16) + static_cast<int>(y * 16)) % 2 == 0;
                    return 0.6f * (weave ? 1.0f : 0.4f) + 0.4f * noise(x, y, 8, 10);
                  })),
  };
  return kSurfaces;
}

TextureSynth::Image TextureSynth::framedLevel(Image picture, int level,
                                              const Lettering& lettering) {
  const int border = std::max(2, picture.height * 3 / 100);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (std::min({x, y, picture.width - 1 - x, picture.height - 1 - y}) < border) {
        std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
        p[0] = 230;
        p[1] = 190;
        p[2] = 60;
        p[3] = 255;
      }
    }
  }
  return lettered(std::move(picture), lettering,
                  {{"LEVEL " + std::to_string(level), 0.5f, 0.78f, 0.22f, 0.84f, kWhite}});
}

TextureSynth::Image TextureSynth::lockedLevel(Image picture, int level,
                                              const Lettering& lettering) {
  // The padlock keeps its shape: it sits in a square at the picture's middle.
  const float side = static_cast<float>(std::min(picture.width, picture.height));
  const float left = (static_cast<float>(picture.width) - side) / 2;
  const float top = (static_cast<float>(picture.height) - side) / 2;
  const Image lock =
      paint("padlock", static_cast<int>(side), static_cast<int>(side), [](float x, float y) {
        return padlock(x, y) ? Rgba{220, 220, 220, 255} : Rgba{0, 0, 0, 0};
      });
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      const float grey = 0.45f * (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]);
      float c[3] = {grey, grey, grey * 1.08f};
      const int lx = x - static_cast<int>(left);
      const int ly = y - static_cast<int>(top);
      if (lx >= 0 && ly >= 0 && lx < lock.width && ly < lock.height) {
        const std::uint8_t* l = &lock.rgba[(static_cast<std::size_t>(ly) * lock.width + lx) * 4];
        const float a = static_cast<float>(l[3]) / 255.0f;
        for (int k = 0; k < 3; ++k) {
          c[k] = c[k] * (1 - a) + static_cast<float>(l[k]) * a;
        }
      }
      for (int k = 0; k < 3; ++k) {
        p[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 255.0f));
      }
    }
  }
  return framedLevel(std::move(picture), level, lettering);
}

std::vector<std::uint8_t> TextureSynth::png(const Image& image) {
  std::vector<std::uint8_t> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), p, p + size);
      },
      &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  return bytes;
}

std::vector<TextureSynth::Image> TextureSynth::assets(const Lettering& lettering) {
  const Lettering& l = lettering;
  std::vector<Image> images = {
      ButtonArt::round("fireButton", 128, ButtonArt::icon("fire"), false),
      // The in-level HUD and its skin's buttons.
      paint("bloodOverlay", 128, 80, bloodVignette),
      banner("levelBanner", l, "SANDBOX", "PRACTICE GROUND"),
      banner("levelBanner1", l, "LEVEL 1", "ROLLING HILLS"),
      banner("levelBanner2", l, "LEVEL 2", "THE VALLEY"),
      banner("levelBanner3", l, "LEVEL 3", "LAKE SHORE"),
      banner("levelBanner4", l, "LEVEL 4", "THE CLEARING"),
      banner("levelBanner5", l, "LEVEL 5", "THE RIDGES"),
      banner("levelBanner6", l, "LAST LEVEL", "THE HIGHLANDS"),
      titled("gameOverPanel", {90, 20, 16, 240}, {40, 6, 6, 245}, "GAME OVER", l),
      titled("pausePanel", {30, 70, 34, 240}, {10, 30, 12, 245}, "PAUSED", l),
      titled("levelClearPanel", {24, 48, 96, 240}, {8, 16, 44, 245}, "LEVEL CLEARED", l),
      // The stage controller's scope, and the radar.
      paint("scopeOverlay", 1024, 640, scope),
      paint("radarBackground", 128, 128, radarFace),
      paint("radarCompass", 16, 32, compassNeedle),
      paint("radarBlipDeer", 8, 8, disc({240, 200, 60, 255}, {60, 40, 0, 255})),
      paint("radarBlipStag", 10, 10, disc({250, 140, 30, 255}, {60, 30, 0, 255})),
      paint("radarBlipEnemy", 10, 10, disc({230, 30, 30, 255}, {255, 255, 255, 255})),
      // The on-screen touch controls.
      paint("touchJoystickBase", 128, 128, joystickBase),
      paint("touchJoystickKnob", 64, 64, joystickKnob),
      paint("touchPadSpot", 64, 64, touchSpot),
      // Shown 0.16 of the screen high.
      ButtonArt::touch("touchFire", 160, ButtonArt::icon("fire")),
      ButtonArt::touch("touchJump", 160, ButtonArt::icon("jump")),
      ButtonArt::touch("touchScopeIn", 160, ButtonArt::icon("scopeIn")),
      ButtonArt::touch("touchScopeOut", 160, ButtonArt::icon("scopeOut")),
      ButtonArt::touchLabel("touchLabel", 192, 72),
      // The start scene: the splash, the internet-required canvas and the low-memory dialogue.
      lettered(paint("titleArt", 800, 312, titleEmblem), l,
               {{"STAGBOW", 0.5f, 0.5f, 0.42f, 0.92f, kGold},
                {"HUNT WITH THE BOW", 0.5f, 0.86f, 0.11f, 0.6f, kWhite}}),
      paint("loadingBarFrame", 512, 32, loadingFrame),
      paint("loadingBarFill", 256, 16, loadingFill),
      paint("internetRequiredPanel", 256, 160, panel({20, 20, 40, 255}, {220, 120, 40, 255})),
      paint("lowMemoryPanel", 256, 160, panel({40, 20, 20, 255}, {230, 190, 60, 255})),
      // The menu scene's privacy canvas.
      paint("privacyPanel", 256, 160, panel({15, 30, 45, 255}, {200, 200, 200, 255})),
      // The menus: backgrounds, the level menu's pages and buttons, the level selection's
      // tiles, the character screen, share buttons and the cross-promotion pictures.
      Backdrop::painted("menuBackground", Backdrop::Light::Day),
      Backdrop::painted("splashScreen", Backdrop::Light::Evening),
      tile("levelPage1", 256, 160, levelTile(1, {110, 170, 230, 255}, {50, 120, 40, 255}), 1, l),
      tile("levelPage2", 256, 160, levelTile(2, {240, 170, 90, 255}, {120, 100, 40, 255}), 2, l),
      tile("levelPage3", 256, 160, levelTile(3, {40, 50, 110, 255}, {20, 60, 30, 255}), 3, l),
      tile("levelPage4", 256, 160, levelTile(4, {150, 200, 220, 255}, {230, 230, 240, 255}), 4, l),
      tile("levelPage5", 256, 160, levelTile(5, {200, 120, 60, 255}, {150, 80, 30, 255}), 5, l),
      tile("levelPage6", 256, 160, levelTile(6, {60, 30, 70, 255}, {30, 40, 20, 255}), 6, l),
      tile("levelPageLocked2", 256, 160, lockedTile(), 2, l),
      tile("levelPageLocked3", 256, 160, lockedTile(), 3, l),
      tile("levelPageLocked4", 256, 160, lockedTile(), 4, l),
      tile("levelPageLocked5", 256, 160, lockedTile(), 5, l),
      tile("levelPageLocked6", 256, 160, lockedTile(), 6, l),
      tile("levelButton1", 96, 96, levelTile(1, {110, 170, 230, 255}, {50, 120, 40, 255}), 1, l),
      tile("levelButton2", 96, 96, levelTile(2, {240, 170, 90, 255}, {120, 100, 40, 255}), 2, l),
      tile("levelButton3", 96, 96, levelTile(3, {40, 50, 110, 255}, {20, 60, 30, 255}), 3, l),
      tile("levelButton4", 96, 96, levelTile(4, {150, 200, 220, 255}, {230, 230, 240, 255}), 4, l),
      tile("levelButton5", 96, 96, levelTile(5, {200, 120, 60, 255}, {150, 80, 30, 255}), 5, l),
      tile("levelButton6", 96, 96, levelTile(6, {60, 30, 70, 255}, {30, 40, 20, 255}), 6, l),
      tile("levelButtonLocked2", 96, 96, lockedTile(), 2, l),
      tile("levelButtonLocked3", 96, 96, lockedTile(), 3, l),
      tile("levelButtonLocked4", 96, 96, lockedTile(), 4, l),
      tile("levelButtonLocked5", 96, 96, lockedTile(), 5, l),
      tile("levelButtonLocked6", 96, 96, lockedTile(), 6, l),
      promo("promoGame1", panel({120, 60, 20, 230}, {250, 200, 80, 255}), "STAGBOW FISHING", l),
      promo("promoGame2", panel({20, 80, 120, 230}, {120, 220, 250, 255}), "STAGBOW SAFARI", l),
      promo("promoGame3", panel({70, 20, 90, 230}, {220, 140, 250, 255}), "STAGBOW HORSES", l),
  };
  std::vector<Image> buttons = ButtonArt::all();
  images.insert(images.end(), std::make_move_iterator(buttons.begin()),
                std::make_move_iterator(buttons.end()));
  return images;
}

bool TextureSynth::write(const std::vector<Image>& images, const std::filesystem::path& folder,
                         std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  constexpr int kJpegQuality = 75;
  for (const Image& image : images) {
    const auto file = folder / (image.name + (image.jpeg ? ".jpg" : ".png"));
    // A picture made before in the other format would give its name twice.
    std::filesystem::remove(folder / (image.name + (image.jpeg ? ".png" : ".jpg")), ec);
    const int written = image.jpeg ? stbi_write_jpg(file.c_str(), image.width, image.height, 4,
                                                    image.rgba.data(), kJpegQuality)
                                   : stbi_write_png(file.c_str(), image.width, image.height, 4,
                                                    image.rgba.data(), image.width * 4);
    if (written == 0) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
