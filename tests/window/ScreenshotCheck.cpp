// Checks the pictures the window tests take:
//   stagbow_screenshot_check FIRST.png TURNED.png X Y WIDTH HEIGHT
// the Sandbox, where X Y WIDTH HEIGHT is the rectangle (pixels from the top-left) of a white HUD
// label; or
//   stagbow_screenshot_check --levels LEVEL.png...
// one picture of each hunting level: none blank, no two alike; or
//   stagbow_screenshot_check --sun-and-water HIGH.png LOW.png SHADOW BESIDE LAKE GROUND
// the same frame at high and at low quality, each rectangle given as X Y WIDTH HEIGHT: where
// the archer's shadow falls at high quality the ground is darker than at low, while beside him
// it is not; the lake is bluer than the ground, as the sky is.
// Prints each check and exits 0 when all hold, 1 otherwise.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

  const unsigned char* at(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                              3;
  }
};

bool load(const char* file, Picture& p) {
  int channels = 0;
  p.pixels.reset(stbi_load(file, &p.width, &p.height, &channels, 3));
  return p.pixels != nullptr;
}

struct Mean {
  double r = 0, g = 0, b = 0;
};

// The mean colour of rows from top to bottom (fractions of the height).
Mean rows(const Picture& p, double top, double bottom) {
  Mean m;
  long n = 0;
  for (int y = static_cast<int>(top * p.height); y < static_cast<int>(bottom * p.height); ++y) {
    for (int x = 0; x < p.width; x += 2) {
      const unsigned char* c = p.at(x, y);
      m.r += c[0];
      m.g += c[1];
      m.b += c[2];
      ++n;
    }
  }
  m.r /= static_cast<double>(n);
  m.g /= static_cast<double>(n);
  m.b /= static_cast<double>(n);
  return m;
}

int whitePixels(const Picture& p, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h && y < p.height; ++y) {
    for (int x = x0; x < x0 + w && x < p.width; ++x) {
      const unsigned char* c = p.at(x, y);
      n += c[0] > 235 && c[1] > 235 && c[2] > 235;
    }
  }
  return n;
}

bool report(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  return ok;
}

// The spread of the brightness over the picture: a blank one has next to none.
double brightnessSpread(const Picture& p) {
  double sum = 0;
  double sumSq = 0;
  long n = 0;
  for (int y = 0; y < p.height; y += 3) {
    for (int x = 0; x < p.width; x += 3) {
      const unsigned char* c = p.at(x, y);
      const double l = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
      sum += l;
      sumSq += l * l;
      ++n;
    }
  }
  const double mean = sum / static_cast<double>(n);
  return std::sqrt(sumSq / static_cast<double>(n) - mean * mean);
}

// The share of pixels (every second one each way) whose colour differs clearly between a and b.
double changedFraction(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) {
    return 1.0;
  }
  long changed = 0;
  long total = 0;
  for (int y = 0; y < a.height; y += 2) {
    for (int x = 0; x < a.width; x += 2) {
      const unsigned char* p = a.at(x, y);
      const unsigned char* q = b.at(x, y);
      changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
      ++total;
    }
  }
  return total > 0 ? static_cast<double>(changed) / static_cast<double>(total) : 0;
}

struct Box {
  int x, y, width, height;
};

Mean mean(const Picture& p, const Box& b) {
  Mean m;
  long n = 0;
  for (int y = b.y; y < b.y + b.height && y < p.height; ++y) {
    for (int x = b.x; x < b.x + b.width && x < p.width; ++x) {
      const unsigned char* c = p.at(x, y);
      m.r += c[0];
      m.g += c[1];
      m.b += c[2];
      ++n;
    }
  }
  if (n > 0) {
    m.r /= static_cast<double>(n);
    m.g /= static_cast<double>(n);
    m.b /= static_cast<double>(n);
  }
  return m;
}

double luminance(const Mean& m) {
  return 0.3 * m.r + 0.59 * m.g + 0.11 * m.b;
}

std::string show(const Mean& m) {
  return std::to_string(static_cast<int>(m.r)) + ", " + std::to_string(static_cast<int>(m.g)) +
         ", " + std::to_string(static_cast<int>(m.b));
}

int checkSunAndWater(char** args) {
  Picture high;
  Picture low;
  if (!load(args[0], high) || !load(args[1], low)) {
    std::fprintf(stderr, "cannot read the pictures\n");
    return 1;
  }
  Box boxes[4];
  for (int i = 0; i < 4; ++i) {
    boxes[i] = {std::atoi(args[2 + 4 * i]), std::atoi(args[3 + 4 * i]), std::atoi(args[4 + 4 * i]),
                std::atoi(args[5 + 4 * i])};
  }
  const Box& shadow = boxes[0];
  const Box& beside = boxes[1];
  const Box& lake = boxes[2];
  const Box& ground = boxes[3];
  bool ok = true;
  // Grass and shading differ between the qualities everywhere a little; the shadow, much.
  const double inShadow =
      luminance(mean(high, shadow)) / std::max(1.0, luminance(mean(low, shadow)));
  const double inSun = luminance(mean(high, beside)) / std::max(1.0, luminance(mean(low, beside)));
  ok &= report(inShadow < 0.75 * inSun,
               "the archer's shadow where the sun puts it (high over low: " +
                   std::to_string(inShadow) + " there, " + std::to_string(inSun) + " beside)");
  const Mean water = mean(high, lake);
  const Mean grass = mean(high, ground);
  const Mean sky = rows(high, 0.0, 0.12);
  ok &= report(water.b - water.r > 12 && grass.b - grass.r < 0 && sky.b - sky.r > 12,
               "the lake bluer than the ground, as the sky (lake " + show(water) + ", ground " +
                   show(grass) + ", sky " + show(sky) + ")");
  ok &=
      report(std::abs(luminance(water) - luminance(grass)) > 8 || std::abs(water.b - grass.b) > 40,
             "the lake differs from the ground");
  return ok ? 0 : 1;
}

int checkLevels(int count, char** files) {
  std::vector<Picture> pictures(static_cast<std::size_t>(count));
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    if (!load(files[i], pictures[static_cast<std::size_t>(i)])) {
      std::fprintf(stderr, "cannot read %s\n", files[i]);
      return 1;
    }
    const double spread = brightnessSpread(pictures[static_cast<std::size_t>(i)]);
    ok &= report(spread > 12, std::string(files[i]) + " not blank (brightness spread " +
                                  std::to_string(spread) + ")");
  }
  for (int i = 0; i < count; ++i) {
    for (int k = i + 1; k < count; ++k) {
      const double fraction = changedFraction(pictures[static_cast<std::size_t>(i)],
                                              pictures[static_cast<std::size_t>(k)]);
      ok &= report(fraction > 0.1, std::string(files[i]) + " and " + files[k] + " differ (" +
                                       std::to_string(100 * fraction) + "% of pixels)");
    }
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--levels") {
    return checkLevels(argc - 2, argv + 2);
  }
  if (argc == 20 && std::string(argv[1]) == "--sun-and-water") {
    return checkSunAndWater(argv + 2);
  }
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: %s FIRST.png TURNED.png X Y WIDTH HEIGHT\n"
                 "       %s --levels LEVEL.png LEVEL.png...\n"
                 "       %s --sun-and-water HIGH.png LOW.png SHADOW BESIDE LAKE GROUND\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  Picture first;
  Picture turned;
  if (!load(argv[1], first) || !load(argv[2], turned)) {
    std::fprintf(stderr, "cannot read the pictures\n");
    return 1;
  }
  const int hx = std::atoi(argv[3]);
  const int hy = std::atoi(argv[4]);
  const int hw = std::atoi(argv[5]);
  const int hh = std::atoi(argv[6]);
  bool ok = true;

  // Not blank: the picture holds many different colours.
  const double spread = brightnessSpread(first);
  ok &= report(spread > 12, "not blank (brightness spread " + std::to_string(spread) + ")");

  const Mean sky = rows(first, 0.0, 0.12);
  ok &= report(sky.b > sky.r + 30 && sky.b > sky.g && sky.b > 120,
               "sky at the top (mean " + std::to_string(sky.r) + ", " + std::to_string(sky.g) +
                   ", " + std::to_string(sky.b) + ")");
  const Mean ground = rows(first, 0.82, 0.97);
  ok &= report(ground.g > ground.b + 25 && ground.g > 60,
               "ground below (mean " + std::to_string(ground.r) + ", " + std::to_string(ground.g) +
                   ", " + std::to_string(ground.b) + ")");

  // The label's white letters are in its rectangle, and not beside it on the right.
  const int inside = whitePixels(first, hx, hy, hw, hh);
  const int beside = whitePixels(first, hx + hw + 20, hy, hw, hh);
  ok &= report(inside > 40 && beside < inside / 4,
               "HUD label where the content puts it (" + std::to_string(inside) +
                   " white pixels inside, " + std::to_string(beside) + " beside)");

  // Turning the archer changes the view.
  const double fraction = turned.width == first.width && turned.height == first.height
                              ? changedFraction(first, turned)
                              : 0;
  ok &= report(fraction > 0.05,
               "the turned view differs (" + std::to_string(100 * fraction) + "% of pixels)");
  return ok ? 0 : 1;
}
