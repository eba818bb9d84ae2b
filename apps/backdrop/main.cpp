// Draws the splash's and the menus' backdrops from the game's own levels into the generated
// assets (assets/ui/), over the painted ones the asset generator made. Where no OpenGL context
// can be made without a display, or a level cannot be drawn, it says so and leaves the painted
// picture: the build goes on either way.
#include <iostream>
#include <memory>
#include <string>

#include "apps/assetgen/Backdrop.h"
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
  for (const LevelView::Shot& shot : shots) {
    const std::optional<TextureSynth::Image> image =
        LevelView::render(shot, content, generated, w, h, error);
    if (!image) {
      std::cerr << "stagbow_backdrop: " << error << "; the painted " << shot.image << " stays\n";
      continue;
    }
    if (!TextureSynth::write({*image}, generated / "assets" / "ui", error)) {
      std::cerr << "stagbow_backdrop: " << error << "; the painted " << shot.image << " stays\n";
    }
  }
  return 0;
}
