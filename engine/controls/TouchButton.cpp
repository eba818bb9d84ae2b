/*
 * Turns fingers inside a rectangle into one held key or one axis value, and draws the button. The
 * tracking step leaves its result in held_, which the drawing step reads to choose the tint, so
 * what is shown follows the last tracked frame.
 */
#include "engine/controls/TouchButton.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiStyle.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<TouchButton>();

}  // namespace

void TouchButton::describe(ComponentTypeBuilder<TouchButton>& t) {
  t.name("TouchButton")
      .field("key", &TouchButton::key)
      .field("axis", &TouchButton::axis)
      .field("value", &TouchButton::value)
      .field("texture", &TouchButton::texture)
      .field("text", &TouchButton::text)
      .field("fontSize", &TouchButton::fontSize)
      .field("heldColor", &TouchButton::heldColor)
      .check(&TouchButton::checkFields);
  describeControl(t);
}

void TouchButton::checkFields() const {
  // Equal emptiness means both names are set or neither is; track relies on exactly one being
  // there.
  if (key.empty() == axis.empty()) {
    throw std::runtime_error("a TouchButton holds either a \"key\" or an \"axis\"");
  }
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(fontSize >= 0.0f && fontSize <= 1.0f)) {
    throw std::runtime_error("\"fontSize\" is a fraction of the screen height, from 0 to 1");
  }
}

void TouchButton::track(const std::vector<Touch>& fingers, const ControlFrame& frame,
                        ControlHolds& holds) {
  const Rect area = screenRect(frame.screen);
  held_ = std::any_of(fingers.begin(), fingers.end(), [&](const Touch& f) {
    // Touches count up from the bottom and the rectangle down from the top: on a screen 1000 high,
    // a touch at y 200 is tested at 800.
    return area.contains(toGui(f.position, frame.screen));
  });
  if (!held_) {
    return;
  }
  if (!key.empty()) {
    holds.keys.insert(key);
  } else {
    holds.axes[axis] = value;
  }
}

void TouchButton::guiPass() {
  Gui& gui = Gui::of(world());
  if (!gui.isRepaint()) {
    return;
  }
  const Vector2 screen = screenSize();
  const Rect area = screenRect(screen);
  gui.setDepth(depth);
  gui.setColor(held_ ? heldColor : color);
  gui.drawTexture(area, texture, ScaleMode::ScaleToFit);
  if (!text.empty()) {
    GuiStyle style;
    style.alignment = TextAlignment::MiddleCenter;
    // 0.03 of a 1080 pixel screen is 32.4, rounded to 32; the floor of 1 keeps a tiny fraction
    // from rounding to size 0.
    style.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * screen.y)));
    gui.label(area, text, style);
  }
}

}  // namespace engine
