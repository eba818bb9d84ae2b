#include "apps/assetgen/ButtonArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

constexpr float kPi = 3.14159265f;

struct Colour {
  float r, g, b, a;  // 0 to 1, not premultiplied
};

// What a picture shows at a point (x, y from 0 to 1, top-left origin).
using Painter = std::function<Colour(float x, float y)>;

Colour over(Colour top, Colour bottom) {
  const float a = top.a + bottom.a * (1.0f - top.a);
  if (a <= 0.0f) {
    return {0, 0, 0, 0};
  }
  const auto mix = [&](float t, float b) {
    return (t * top.a + b * bottom.a * (1.0f - top.a)) / a;
  };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Colour lerp(Colour a, Colour b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Colour rgb(int r, int g, int b, float a = 1.0f) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, a};
}

// 4 x 4 samples a pixel, averaged with their alpha, so every edge is smooth.
TextureSynth::Image render(std::string name, int w, int h, const Painter& painter) {
  constexpr int kSamples = 4;
  TextureSynth::Image image{std::move(name), w, h, {}};
  image.rgba.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sj = 0; sj < kSamples; ++sj) {
        for (int si = 0; si < kSamples; ++si) {
          const float x = (static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / kSamples) /
                          static_cast<float>(w);
          const float y = (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / kSamples) /
                          static_cast<float>(h);
          const Colour c = painter(x, y);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      const float n = kSamples * kSamples;
      image.rgba.insert(image.rgba.end(), {byte(a > 0 ? r / a : 0), byte(a > 0 ? g / a : 0),
                                           byte(a > 0 ? b / a : 0), byte(a / n)});
    }
  }
  return image;
}

float segment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// A stroke through the points, `width` thick with round ends and joints.
ButtonArt::Shape stroke(std::vector<std::pair<float, float>> points, float width) {
  return [points = std::move(points), width](float x, float y) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (segment(x, y, points[i - 1].first, points[i - 1].second, points[i].first,
                  points[i].second) < width * 0.5f) {
        return true;
      }
    }
    return false;
  };
}

bool inTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  const auto side = [&](float px, float py, float qx, float qy) {
    return (qx - px) * (y - py) - (qy - py) * (x - px);
  };
  const float d1 = side(ax, ay, bx, by);
  const float d2 = side(bx, by, cx, cy);
  const float d3 = side(cx, cy, ax, ay);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// A rounded rectangle from (x0, y0) to (x1, y1) with corner radius r, in the square's units.
bool roundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = std::clamp(x, x0 + r, x1 - r);
  const float cy = std::clamp(y, y0 + r, y1 - r);
  return std::hypot(x - cx, y - cy) <= r;
}

ButtonArt::Shape either(ButtonArt::Shape a, ButtonArt::Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

// The icons, in a unit square, about 0.4 of it across so that they sit inside a round face.
const std::map<std::string, ButtonArt::Shape>& icons() {
  static const std::map<std::string, ButtonArt::Shape> kIcons = {
      {"pause", either(stroke({{0.41f, 0.34f}, {0.41f, 0.66f}}, 0.1f),
                       stroke({{0.59f, 0.34f}, {0.59f, 0.66f}}, 0.1f))},
      {"play",
       [](float x, float y) {
         return inTriangle(x, y, 0.4f, 0.3f, 0.4f, 0.7f, 0.72f, 0.5f) ||
                stroke({{0.41f, 0.31f}, {0.41f, 0.69f}, {0.71f, 0.5f}, {0.41f, 0.31f}}, 0.04f)(x,
                                                                                               y);
       }},
      {"replay",
       [](float x, float y) {
         const float d = std::hypot(x - 0.5f, y - 0.52f);
         const float angle = std::atan2(y - 0.52f, x - 0.5f);  // 0 to the right, down positive
         const bool ring = std::abs(d - 0.18f) < 0.045f && !(angle > -kPi * 0.5f && angle < -0.2f);
         const bool head = inTriangle(x, y, 0.5f, 0.22f, 0.5f, 0.46f, 0.64f, 0.34f);
         return ring || head;
       }},
      {"menu", either(stroke({{0.34f, 0.36f}, {0.66f, 0.36f}}, 0.07f),
                      either(stroke({{0.34f, 0.5f}, {0.66f, 0.5f}}, 0.07f),
                             stroke({{0.34f, 0.64f}, {0.66f, 0.64f}}, 0.07f)))},
      {"next", either(stroke({{0.36f, 0.32f}, {0.5f, 0.5f}, {0.36f, 0.68f}}, 0.085f),
                      stroke({{0.52f, 0.32f}, {0.66f, 0.5f}, {0.52f, 0.68f}}, 0.085f))},
      {"back", either(stroke({{0.64f, 0.32f}, {0.5f, 0.5f}, {0.64f, 0.68f}}, 0.085f),
                      stroke({{0.48f, 0.32f}, {0.34f, 0.5f}, {0.48f, 0.68f}}, 0.085f))},
      {"home",
       [](float x, float y) {
         const bool roof = inTriangle(x, y, 0.5f, 0.26f, 0.26f, 0.5f, 0.74f, 0.5f);
         const bool walls = x > 0.33f && x < 0.67f && y >= 0.48f && y < 0.72f;
         const bool door = x > 0.45f && x < 0.55f && y > 0.58f && y < 0.72f;
         return (roof || walls) && !door;
       }},
      {"moreGames",
       [](float x, float y) {
         for (float cx : {0.4f, 0.6f}) {
           for (float cy : {0.4f, 0.6f}) {
             if (roundedBox(x, y, cx - 0.08f, cy - 0.08f, cx + 0.08f, cy + 0.08f, 0.03f)) {
               return true;
             }
           }
         }
         return false;
       }},
      {"tick", stroke({{0.32f, 0.52f}, {0.45f, 0.65f}, {0.7f, 0.36f}}, 0.09f)},
      {"jump",
       [](float x, float y) {
         // An arrow up over the ground.
         return stroke({{0.33f, 0.48f}, {0.5f, 0.3f}, {0.67f, 0.48f}}, 0.08f)(x, y) ||
                stroke({{0.5f, 0.34f}, {0.5f, 0.6f}}, 0.08f)(x, y) ||
                stroke({{0.32f, 0.7f}, {0.68f, 0.7f}}, 0.06f)(x, y);
       }},
      {"scopeIn",
       [](float x, float y) {
         const float d = std::hypot(x - 0.45f, y - 0.45f);
         return std::abs(d - 0.16f) < 0.03f ||
                stroke({{0.57f, 0.57f}, {0.7f, 0.7f}}, 0.08f)(x, y) ||
                stroke({{0.38f, 0.45f}, {0.52f, 0.45f}}, 0.045f)(x, y) ||
                stroke({{0.45f, 0.38f}, {0.45f, 0.52f}}, 0.045f)(x, y);
       }},
      {"scopeOut",
       [](float x, float y) {
         const float d = std::hypot(x - 0.45f, y - 0.45f);
         return std::abs(d - 0.16f) < 0.03f ||
                stroke({{0.57f, 0.57f}, {0.7f, 0.7f}}, 0.08f)(x, y) ||
                stroke({{0.38f, 0.45f}, {0.52f, 0.45f}}, 0.045f)(x, y);
       }},
      {"fire",
       [](float x, float y) {
         // An arrow flying up and to the right: shaft, head and fletching.
         return stroke({{0.3f, 0.7f}, {0.64f, 0.36f}}, 0.045f)(x, y) ||
                inTriangle(x, y, 0.72f, 0.28f, 0.53f, 0.35f, 0.65f, 0.47f) ||
                stroke({{0.3f, 0.7f}, {0.26f, 0.6f}}, 0.035f)(x, y) ||
                stroke({{0.3f, 0.7f}, {0.4f, 0.74f}}, 0.035f)(x, y) ||
                stroke({{0.36f, 0.64f}, {0.32f, 0.54f}}, 0.035f)(x, y) ||
                stroke({{0.36f, 0.64f}, {0.46f, 0.68f}}, 0.035f)(x, y);
       }},
      {"ride",
       [](float x, float y) {
         // A horseshoe, open below, with its nail holes.
         const float d = std::hypot(x - 0.5f, (y - 0.48f) * 0.9f);
         const bool shoe =
             std::abs(d - 0.17f) < 0.055f && !(y > 0.56f && std::abs(x - 0.5f) < 0.1f);
         bool hole = false;
         for (float a : {-2.6f, -2.0f, -1.1f, -0.5f}) {
           hole = hole || std::hypot(x - (0.5f + 0.17f * std::cos(a)),
                                     y - (0.48f + 0.19f * std::sin(a))) < 0.016f;
         }
         return shoe && !hole;
       }},
      {"coin",
       [](float x, float y) {
         const float d = std::hypot(x - 0.5f, y - 0.5f);
         return d < 0.2f && std::abs(d - 0.15f) > 0.018f;
       }},
  };
  return kIcons;
}

ButtonArt::Shape shifted(const ButtonArt::Shape& shape, float dx, float dy, float scale) {
  return [=](float x, float y) {
    return shape(0.5f + (x - 0.5f - dx) / scale, 0.5f + (y - 0.5f - dy) / scale);
  };
}

const Colour kClear{0, 0, 0, 0};

// A round face in a gold rim with the icon in white; pressed, the face darkens and its light
// comes from below (sunk in), and the icon moves down and shrinks a little.
Painter roundFace(const ButtonArt::Shape& icon, bool pressed) {
  const ButtonArt::Shape drawn = pressed ? shifted(icon, 0.0f, 0.015f, 0.93f) : icon;
  const ButtonArt::Shape shadow = shifted(icon, 0.012f, 0.022f, 1.0f);
  return [=](float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    Colour c = kClear;
    // The drop shadow under the button, smaller when pressed.
    const float shadowD = std::hypot(x - 0.5f, y - (pressed ? 0.505f : 0.52f));
    if (shadowD < 0.49f) {
      c = rgb(0, 0, 0, 0.35f * std::clamp((0.49f - shadowD) / 0.04f, 0.0f, 1.0f));
    }
    if (d < 0.465f) {
      const Colour light = pressed ? rgb(190, 140, 50) : rgb(255, 222, 120);
      const Colour dark = pressed ? rgb(120, 80, 20) : rgb(170, 115, 35);
      c = over(lerp(light, dark, (y - 0.05f) / 0.9f), c);
    }
    if (d < 0.4f) {
      const float t = (y - 0.1f) / 0.8f;
      const Colour face = pressed ? lerp(rgb(18, 48, 20), rgb(48, 100, 44), t)
                                  : lerp(rgb(84, 156, 70), rgb(26, 74, 30), t);
      c = over(face, c);
      if (!pressed) {
        // A soft gloss on the upper half.
        const float g = std::hypot((x - 0.5f) * 1.1f, (y - 0.33f) * 1.8f);
        if (g < 0.3f) {
          c = over(rgb(255, 255, 255, 0.16f * (1.0f - g / 0.3f)), c);
        }
      } else if (d > 0.36f && y < 0.5f) {
        c = over(rgb(0, 0, 0, 0.35f), c);  // the inner shadow along the top of a sunk face
      }
      if (!pressed && shadow(x, y)) {
        c = over(rgb(0, 0, 0, 0.45f), c);
      }
      if (drawn(x, y)) {
        c = over(pressed ? rgb(220, 226, 214) : rgb(255, 255, 255), c);
      }
    }
    return c;
  };
}

// A bar with rounded ends for a button that carries words, `aspect` times wider than high.
Painter bar(float aspect, Colour top, Colour bottom, bool pressed) {
  return [=](float x, float y) {
    const float u = x * aspect;  // in the bar's heights
    const float r = 0.36f;
    Colour c = kClear;
    const float sy = pressed ? 0.51f : 0.53f;
    if (roundedBox(u, y, 0.06f, sy - 0.44f, aspect - 0.06f, sy + 0.44f, r + 0.08f)) {
      c = rgb(0, 0, 0, 0.35f);
    }
    if (roundedBox(u, y, 0.06f, 0.06f, aspect - 0.06f, 0.94f, r + 0.08f)) {
      const Colour light = pressed ? rgb(190, 140, 50) : rgb(255, 222, 120);
      const Colour dark = pressed ? rgb(120, 80, 20) : rgb(170, 115, 35);
      c = over(lerp(light, dark, y), c);
    }
    if (roundedBox(u, y, 0.13f, 0.13f, aspect - 0.13f, 0.87f, r)) {
      c = over(pressed ? lerp(top, bottom, 1.0f - y) : lerp(top, bottom, y), c);
      if (pressed && y < 0.24f) {
        c = over(rgb(0, 0, 0, 0.35f), c);
      } else if (!pressed && y < 0.45f) {
        c = over(rgb(255, 255, 255, 0.12f), c);
      }
    }
    return c;
  };
}

Colour darker(Colour c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// A share button: a rounded tile in the network's colour with its white mark.
Painter shareTile(Colour colour, const ButtonArt::Shape& mark, float aspect, bool pressed) {
  const Colour top = pressed ? darker(colour, 0.7f) : lerp(colour, rgb(255, 255, 255), 0.15f);
  const Colour bottom = pressed ? darker(colour, 0.85f) : darker(colour, 0.8f);
  const Painter base = bar(aspect, top, bottom, pressed);
  return [=](float x, float y) {
    Colour c = base(x, y);
    // The mark sits in a square at the middle of the tile.
    const float u = 0.5f + (x - 0.5f) * aspect;
    const float v = y + (pressed ? -0.01f : 0.0f);
    if (mark(u, v)) {
      c = over(pressed ? rgb(225, 230, 235) : rgb(255, 255, 255), c);
    }
    return c;
  };
}

bool letterF(float x, float y) {
  return stroke({{0.56f, 0.24f}, {0.5f, 0.24f}, {0.46f, 0.3f}, {0.46f, 0.8f}}, 0.1f)(x, y) ||
         stroke({{0.37f, 0.46f}, {0.58f, 0.46f}}, 0.09f)(x, y) ||
         stroke({{0.52f, 0.23f}, {0.6f, 0.23f}}, 0.09f)(x, y);
}

bool bird(float x, float y) {
  const bool body = std::hypot((x - 0.5f) * 1.3f, (y - 0.56f) * 1.5f) < 0.2f;
  const bool head = std::hypot(x - 0.62f, y - 0.4f) < 0.1f;
  const bool beak = inTriangle(x, y, 0.7f, 0.34f, 0.8f, 0.33f, 0.7f, 0.42f);
  const bool wing = inTriangle(x, y, 0.3f, 0.3f, 0.52f, 0.5f, 0.34f, 0.56f);
  const bool tail = inTriangle(x, y, 0.36f, 0.58f, 0.22f, 0.66f, 0.4f, 0.7f);
  return body || head || beak || wing || tail;
}

// The coin: a gold disc with a raised rim and a star-like sheen.
Colour coin(float x, float y, float cx, float cy, float r) {
  const float d = std::hypot(x - cx, y - cy) / r;
  if (d > 1.0f) {
    return kClear;
  }
  const float t = (y - (cy - r)) / (2 * r);
  Colour c = lerp(rgb(255, 230, 120), rgb(200, 140, 20), t);
  if (d > 0.78f) {
    c = lerp(rgb(230, 180, 50), rgb(150, 95, 10), t);
  }
  if (d < 0.5f && std::abs((x - cx) / r) < 0.12f) {
    c = rgb(170, 110, 15);  // the coin's mark, a bar
  }
  return c;
}

// The rewarded button: a gold bar with a coin at its left end (its words are drawn over it).
Painter coinBar(float aspect, bool pressed) {
  const Painter base = bar(aspect, pressed ? rgb(150, 90, 10) : rgb(250, 190, 60),
                           pressed ? rgb(200, 130, 20) : rgb(190, 110, 10), pressed);
  return [=](float x, float y) {
    const Colour c = base(x, y);
    const float u = x * aspect;
    const Colour face = coin(u, y + (pressed ? 0.01f : 0.0f), 0.52f, 0.5f, 0.28f);
    return face.a > 0 && c.a > 0 ? over(face, c) : c;
  };
}

}  // namespace

ButtonArt::Shape ButtonArt::icon(const std::string& name) {
  const auto& all = icons();
  const auto it = all.find(name);
  if (it == all.end()) {
    throw std::invalid_argument("no icon \"" + name + "\"");
  }
  return it->second;
}

TextureSynth::Image ButtonArt::round(std::string name, int size, const Shape& icon, bool pressed) {
  return render(std::move(name), size, size, roundFace(icon, pressed));
}

TextureSynth::Image ButtonArt::roundAtTop(std::string name, int width, const Shape& icon,
                                          bool pressed) {
  const Painter face = roundFace(icon, pressed);
  const int height = static_cast<int>(std::lround(static_cast<float>(width) / kTopFace));
  return render(std::move(name), width, height, [=](float x, float y) {
    const float v = y / kTopFace;  // the face's square is the picture's top
    return v <= 1.0f ? face(x, v) : kClear;
  });
}

TextureSynth::Image ButtonArt::touch(std::string name, int size, const Shape& icon) {
  return render(std::move(name), size, size, [=](float x, float y) {
    const float d = std::hypot(x - 0.5f, y - 0.5f);
    if (d > 0.49f) {
      return kClear;
    }
    if (d > 0.445f) {
      return rgb(255, 255, 255, 0.7f);
    }
    return icon(x, y) ? rgb(255, 255, 255, 0.95f) : rgb(20, 20, 20, 0.35f);
  });
}

TextureSynth::Image ButtonArt::touchLabel(std::string name, int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Shape shoe = icon("ride");
  return render(std::move(name), width, height, [=](float x, float y) {
    const float u = x * aspect;  // in heights
    const float r = 0.45f;
    if (!roundedBox(u, y, 0.03f, 0.05f, aspect - 0.03f, 0.95f, r)) {
      return kClear;
    }
    if (!roundedBox(u, y, 0.09f, 0.11f, aspect - 0.09f, 0.89f, r - 0.06f)) {
      return rgb(255, 255, 255, 0.7f);
    }
    // The horseshoe in a square at the left end, scaled up to fill it.
    const float s = 0.5f + (u - 0.45f) / 1.3f;
    const float t = 0.5f + (y - 0.5f) / 1.3f;
    return shoe(s, t) ? rgb(255, 255, 255, 0.9f) : rgb(20, 20, 20, 0.35f);
  });
}

std::vector<TextureSynth::Image> ButtonArt::all() {
  // Round buttons shown about 96 pixels across on a 1280 x 800 screen (0.12 of its height).
  constexpr int kRound = 128;
  const std::vector<std::pair<std::string, std::string>> round = {
      {"hudPauseButton", "pause"},    {"hudResumeButton", "play"},
      {"hudRestartButton", "replay"}, {"hudMenuButton", "menu"},
      {"hudNextButton", "next"},      {"hudMoreGamesButton", "moreGames"},
      {"menuHomeButton", "home"},     {"menuPlayButton", "play"},
      {"menuNextButton", "next"},     {"menuBackButton", "back"},
      {"characterPrevious", "back"},  {"characterNext", "next"},
      {"characterSelect", "tick"},
  };
  std::vector<TextureSynth::Image> images;
  for (const auto& [name, shape] : round) {
    images.push_back(ButtonArt::round(name, kRound, icon(shape), false));
    images.push_back(ButtonArt::round(name + "Pressed", kRound, icon(shape), true));
  }
  // Buttons whose rectangles run past the bottom of the screen: the level selection's back
  // button, the last level's menu and more-games buttons.
  for (const auto& [name, shape] :
       std::vector<std::pair<std::string, std::string>>{{"menuBackButtonTop", "back"},
                                                        {"hudMenuButtonTop", "menu"},
                                                        {"hudMoreGamesButtonTop", "moreGames"}}) {
    images.push_back(roundAtTop(name, kRound, icon(shape), false));
    images.push_back(roundAtTop(name + "Pressed", kRound, icon(shape), true));
  }
  // Character 1's jump button: shown 0.15 of the screen high. Its face lets a darker disc
  // under it show through, which is how it looks pressed.
  images.push_back(ButtonArt::round("jumpButton", 160, icon("jump"), false));
  images.push_back(render("jumpButtonPressed", 160, 160, [](float x, float y) {
    return std::hypot(x - 0.5f, y - 0.5f) < 0.47f ? rgb(0, 0, 0, 0.55f) : kClear;
  }));
  // Worded buttons (menus, dialogues): 320 x 80, shown from 180 x 64 to 320 x 96.
  for (bool pressed : {false, true}) {
    const std::string suffix = pressed ? "Pressed" : "";
    images.push_back(render("menuButtonFace" + suffix, 320, 80,
                            bar(4.0f, rgb(70, 140, 60), rgb(24, 70, 28), pressed)));
    images.push_back(render("coinButton" + suffix, 380, 112, coinBar(380.0f / 112.0f, pressed)));
    images.push_back(render("shareFacebook" + suffix, 240, 80,
                            shareTile(rgb(59, 89, 152), letterF, 3.0f, pressed)));
    images.push_back(render("shareTwitter" + suffix, 240, 80,
                            shareTile(rgb(29, 161, 242), bird, 3.0f, pressed)));
  }
  // A level button held down: a gold glow around its tile.
  images.push_back(render("levelButtonPressed", 128, 128, [](float x, float y) {
    const float edge = std::min({x, y, 1 - x, 1 - y});
    return edge < 0.06f ? rgb(255, 220, 110, 0.9f * edge / 0.06f) : rgb(0, 0, 0, 0.25f);
  }));
  return images;
}
