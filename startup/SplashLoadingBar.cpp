/*
 * Draws a loading bar from the time left on the splash object's pending LoadNextScene call. Each
 * guiPass asks progress for the filled share, which also updates shown_, and scales the bar's
 * rectangle to the current screen size.
 */
#include "startup/SplashLoadingBar.h"

#include <algorithm>
#include <optional>

#include "engine/gui/Gui.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/World.h"
#include "startup/SplashScreenScene.h"

namespace {

const bool kRegistered = engine::registerComponent<SplashLoadingBar>();

// The fill's inset in the frame, in fractions of the bar's height.
constexpr float kInset = 0.2f;

}  // namespace

void SplashLoadingBar::describe(engine::ComponentTypeBuilder<SplashLoadingBar>& t) {
  t.name("SplashLoadingBar")
      .field("splash", &SplashLoadingBar::splash)
      .field("frame", &SplashLoadingBar::frame)
      .field("fill", &SplashLoadingBar::fill)
      .field("rect", &SplashLoadingBar::rect);
}

float SplashLoadingBar::progress() {
  const engine::Ref<SplashScreenScene> timer = splash->getComponent<SplashScreenScene>();
  // No timer component and no pending call both give an empty value, and shown_ then tells a timer
  // that has run from one never seen running.
  const std::optional<double> due =
      timer ? world().scheduler().dueIn(*timer, "LoadNextScene") : std::nullopt;
  if (due) {
    // With half of kSplashSeconds left this gives 0.5; the clamp keeps the share between 0 and 1.
    shown_ =
        std::clamp(1.0f - static_cast<float>(*due) / SplashScreenScene::kSplashSeconds, 0.0f, 1.0f);
  } else if (shown_ > 0.0f) {
    shown_ = 1.0f;  // the timer has run: the menu is loading
  }
  return shown_;
}

void SplashLoadingBar::guiPass() {
  const float p = progress();
  if (p <= 0.0f) {
    return;
  }
  engine::Gui& gui = engine::Gui::of(world());
  const auto W = static_cast<float>(world().screen().width());
  const auto H = static_cast<float>(world().screen().height());
  const engine::Rect bar{rect.x * W, rect.y * H, rect.width * W, rect.height * H};
  const float inset = kInset * bar.height;
  gui.drawTexture(bar, frame);
  // Drawn after the frame so that it lies on top. A 400 by 40 bar has an inset of 8, so the fill
  // is 24 high and 384 wide when full, 192 at half.
  gui.drawTexture(
      {bar.x + inset, bar.y + inset, (bar.width - 2 * inset) * p, bar.height - 2 * inset}, fill);
}
