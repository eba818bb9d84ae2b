/*
 * Turns one Shot into an opaque RGBA picture by running its level in a World of its own. Content
 * goes into the world, a few ticks run, a new camera takes over, and the collected RenderFrame is
 * drawn and read back at twice the size for halve to average down. World and renderer last for one
 * call; the caller's OpenGL context must be current throughout.
 */
#include "apps/backdrop/LevelView.h"

#include <exception>

#include "engine/content/ContentLoader.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "platform/shared/gl/GlRenderer.h"

namespace {

// Frames run before the picture: the scene's set-ups and its first steps.
constexpr int kSettleFrames = 3;

// Each pixel of the picture is the mean of 2 x 2 drawn ones.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& big, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  const auto at = [&](int x, int y, int c) {
    // Here x and y count pixels of the big picture, whose rows are 2 * width pixels long; the
    // casts keep the index out of int arithmetic.
    return static_cast<int>(big[(static_cast<std::size_t>(y) * 2 * width + x) * 4 + c]);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to the nearest: 10, 11, 11, 11 sum to 43 and give 45 / 4 = 11, where
        // plain division gives 10. The largest sum, 1020, still gives 255. Alpha is forced opaque,
        // whatever was drawn.
        out[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint8_t>(c == 3 ? 255 : (sum + 2) / 4);
      }
    }
  }
  return out;
}

}  // namespace

std::optional<TextureSynth::Image> LevelView::render(const Shot& shot,
                                                     const std::filesystem::path& content,
                                                     const std::filesystem::path& generated,
                                                     int width, int height, std::string& error) {
  try {
    engine::World world;
    engine::Content loaded = engine::ContentLoader::load(content, {generated});
    world.setAssets(loaded.assets);
    world.setBuildList(std::move(loaded.buildList));
    world.screen().setSize(2 * width, 2 * height);
    const std::optional<int> index = world.buildList().indexOf(shot.scene);
    if (!index || !world.start(*index)) {
      error = "the build list has no scene \"" + shot.scene + "\"";
      return std::nullopt;
    }
    world.runFrames(kSettleFrames, 1.0 / 60.0);

    const engine::Ref<engine::SceneObject> player = world.find("Player");
    // Read after the settling frames, so the view follows where the player stands by then; without
    // a Player the offsets count from a default Vector3.
    const engine::Vector3 start = player ? player->transform().position() : engine::Vector3{};
    for (const char* hidden : {"ArcherPlayer", "horseSaddle"}) {
      if (const engine::Ref<engine::SceneObject> o = world.find(hidden)) {
        o->setActive(false);
      }
    }
    // The level's own main camera gives up the flag before the new one takes it, so the two do not
    // compete.
    if (const engine::Ref<engine::Camera> main = engine::Camera::main(world)) {
      main->isMain = false;
    }
    engine::SceneObject& eye = world.createObject("BackdropCamera");
    engine::Camera& camera = eye.addComponent<engine::Camera>();
    camera.isMain = true;
    camera.fieldOfView = shot.fieldOfView;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 800.0f;
    eye.transform().setPosition(start + shot.from);
    // Both offsets share the same start, which cancels out: from (0, 3, -6) and at (0, 1, 40) give
    // the direction (0, -2, 46), slightly downhill.
    eye.transform().setRotation(engine::Quaternion::lookRotation(shot.at - shot.from));
    world.runFrames(1, 1.0 / 60.0);  // the new camera becomes live
    // Sun shadows, grass and water as the window draws them at high quality; drawn at twice the
    // size and halved, so no multisampling.
    engine::RenderPhase::of(world).setQuality(engine::RenderQuality::High);
    engine::RenderPhase::of(world).collect(world);
    // Held by value, so the HUD can be taken out below by editing this frame alone.
    engine::RenderFrame frame = engine::RenderPhase::of(world).frame();
    if (!frame.hasCamera) {
      error = shot.scene + ": the view's camera did not come to life";
      return std::nullopt;
    }
    frame.gui = nullptr;  // the level's HUD stays out of the picture
    frame.indicator.clear();

    platform::GlRenderer renderer(nullptr, false);
    renderer.draw(frame, 2 * width, 2 * height);
    return TextureSynth::Image{shot.image, width, height,
                               halve(renderer.readPixels(2 * width, 2 * height), width, height),
                               true};
  } catch (const std::exception& e) {
    error = shot.scene + ": " + e.what();
    return std::nullopt;
  }
}
