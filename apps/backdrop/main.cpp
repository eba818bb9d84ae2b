// Draws the splash's and the menus' backdrops and the level menus' tiles from the game's own
// levels into the generated assets (assets/ui/), over the painted ones the asset generator
// made. Where no OpenGL context
// can be made without a display, or a level cannot be drawn, it says so and leaves the painted
// picture: the build goes on either way.
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "apps/assetgen/Backdrop.h"
#include "apps/assetgen/Lettering.h"
#include "apps/backdrop/LevelView.h"
#include "apps/backdrop/SurfacelessGl.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: stagbow_backdrop CONTENT_FOLDER GENERATED_FOLDER\n";
    return 2;
  }
  const std::filesystem::path content = argv[1];
  const std::filesystem::path generated = argv[2];
  constexpr int w = Backdrop::kWidth;
  constexpr int h = Backdrop::kHeight;
  std::string error;
  const std::unique_ptr<SurfacelessGl> gl = SurfacelessGl::open(2 * w, 2 * h, error);
  if (!gl) {
    std::cerr << "stagbow_backdrop: " << error << "; the painted backdrops stay\n";
    return 0;
  }
  const LevelView::Shot shots[] = {
      {"menuBackground", "Level1", {-4.0f, 3.2f, -14.0f}, {6.0f, 1.0f, 40.0f}, 50.0f},
      {"splashScreen", "Level5", {3.0f, 4.0f, -12.0f}, {-4.0f, 1.5f, 40.0f}, 50.0f},
  };
  const auto draw = [&](const LevelView::Shot& shot, int width, int height,
                        const std::function<TextureSynth::Image(TextureSynth::Image)>& finish) {
    std::optional<TextureSynth::Image> image =
        LevelView::render(shot, content, generated, width, height, error);
    if (!image ||
        !TextureSynth::write({finish(std::move(*image))}, generated / "assets" / "ui", error)) {
      std::cerr << "stagbow_backdrop: " << error << "; the painted " << shot.image << " stays\n";
    }
  };
  for (const LevelView::Shot& shot : shots) {
    draw(shot, w, h, [](TextureSynth::Image image) { return image; });
  }
  // The open levels' tiles in the level menu (pages) and the level selection (buttons), each a
  // view of its level from the archer's start.
  const std::unique_ptr<Lettering> lettering = Lettering::load(Lettering::kDefaultFont, error);
  if (!lettering) {
    std::cerr << "stagbow_backdrop: " << error << "; the painted level tiles stay\n";
    return 0;
  }
  const char* levels[] = {"Level1", "Level2", "Level3", "Level4", "Level5", "Level5Demo"};
  for (int level = 1; level <= 6; ++level) {
    const auto open = [&](TextureSynth::Image image) {
      return TextureSynth::framedLevel(std::move(image), level, *lettering);
    };
    const auto locked = [&](TextureSynth::Image image) {
      return TextureSynth::lockedLevel(std::move(image), level, *lettering);
    };
    const std::string n = std::to_string(level);
    const char* scene = levels[level - 1];
    const engine::Vector3 from{0.0f, 3.0f, -6.0f};
    const engine::Vector3 at{0.0f, 1.0f, 40.0f};
    draw({"levelPage" + n, scene, from, at, 50.0f}, 640, 400, open);
    draw({"levelButton" + n, scene, from, at, 50.0f}, 192, 192, open);
    if (level > 1) {  // level 1 is always open
      draw({"levelPageLocked" + n, scene, from, at, 50.0f}, 512, 320, locked);
      draw({"levelButtonLocked" + n, scene, from, at, 50.0f}, 192, 192, locked);
    }
  }
  return 0;
}
