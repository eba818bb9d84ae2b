/*
 * Runs a modal settings screen on an immediate-mode GUI, where drawing a button also reports its
 * tap. open() loads settings_ from the store and must come before draw(), which recomputes the
 * layout from the screen size, draws each row and handles its tap on the spot. A tap changes
 * settings_, writes that one value to the store and then puts it into effect, for all rows but the
 * sound through changed(). The owner calls draw() while isOpen() holds, and DONE just clears that
 * flag.
 */
#include "level/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderPhase.h"
#include "engine/scene/World.h"
#include "level/SettingsEffects.h"

namespace {

using engine::QualityLevel;
using engine::Rect;

// Fractions of the screen height. The panel starts below a top banner (a twelfth of the
// screen) and its rows are tall enough for a thumb on a phone.
constexpr float kTop = 0.1f;
constexpr float kBottom = 0.97f;
constexpr float kMaxWidth = 1.25f;  // the panel's width at most, in screen heights
constexpr float kMargin = 0.04f;
constexpr float kTitleTop = 0.115f;
constexpr float kTitleHeight = 0.09f;
constexpr float kFirstRow = 0.22f;
// The pitch exceeds the row height by 0.017, which is the gap between rows. Row 5, the DONE
// button, starts at 0.22 + 5 x 0.122 = 0.83 and ends at 0.94, inside the panel's bottom at 0.97; a
// further row would not fit without smaller values.
constexpr float kRowPitch = 0.122f;
constexpr float kRowHeight = 0.105f;
constexpr float kSwitchWidth = 0.36f;  // a row's button
constexpr float kStepWidth = 0.11f;    // the sensitivity's - and + buttons
constexpr float kDoneWidth = 0.4f;
constexpr float kDoneHeight = 0.11f;
constexpr float kFontSize = 0.042f;
constexpr float kTitleFontSize = 0.06f;

// Over the on-screen controls and the rest of the HUD.
constexpr int kDepth = -10;

constexpr const char* kButtonStyle = "menuButton";
constexpr const char* kPanelStyle = "settingsPanel";
constexpr const char* kLabelStyle = "settingsLabel";

// The order must match the row numbers given to switchAt in layout(), since draw() pairs kNames[i]
// with names[i].
constexpr const char* kNames[5] = {"SOUND", "LOOK SENSITIVITY", "INVERTED LOOK", "LEFT-HANDED",
                                   "GRAPHICS"};

// A copy of the skin's style with its text sized for this screen.
engine::GuiStyle sized(const engine::GuiSkin& skin, const char* name, float fontSize,
                       engine::TextAlignment alignment) {
  engine::GuiStyle style = skin.style(name);
  // Rounded to whole pixels and kept at 1 or more on tiny screens: a height of 1080 gives 0.042 x
  // 1080 = 45.36, so 45.
  style.fontSize = std::max(1, static_cast<int>(std::lround(fontSize)));
  style.textReferenceSize = engine::Vector2::zero();
  style.alignment = alignment;
  return style;
}

const char* onOff(bool on) {
  return on ? "ON" : "OFF";
}

const char* qualityText(QualityLevel level) {
  switch (level) {
    case QualityLevel::High:
      return "HIGH";
    case QualityLevel::Low:
      return "LOW";
    case QualityLevel::Automatic:
      return "AUTO";
  }
  // Reached only by a value outside the three enumerators.
  return "HIGH";
}

// High, Low, then Automatic where the platform offers it, then High again.
QualityLevel nextQuality(QualityLevel level, bool automaticOffered) {
  switch (level) {
    case QualityLevel::High:
      return QualityLevel::Low;
    case QualityLevel::Low:
      // Where Automatic is not offered the cycle has two steps, High and Low.
      return automaticOffered ? QualityLevel::Automatic : QualityLevel::High;
    case QualityLevel::Automatic:
      return QualityLevel::High;
  }
  return QualityLevel::High;
}

}  // namespace

bool SettingsPanel::openButton(engine::World& world, const engine::Rect& rect,
                               const engine::GuiSkin& skin) {
  engine::Gui& gui = engine::Gui::of(world);
  const float h = static_cast<float>(world.screen().height());
  const engine::GuiStyle style =
      sized(skin, kButtonStyle, kFontSize * h, engine::TextAlignment::MiddleCenter);
  return gui.button(rect, engine::GuiContent("SETTINGS"), style);
}

SettingsPanel::Layout SettingsPanel::layout(float screenWidth, float screenHeight) {
  const float h = screenHeight;
  // Narrow screens keep a margin on both sides, wide ones stop at kMaxWidth. At 1920 x 1080 the
  // choice is between 1833.6 and 1350, so the width is 1350, left is 285 and right is 1591.8.
  const float width = std::min(screenWidth - 2.0f * kMargin * h, kMaxWidth * h);
  const float left = 0.5f * (screenWidth - width);
  const float right = left + width - kMargin * h;  // where the rows' buttons end
  Layout l;
  l.panel = {left, kTop * h, width, (kBottom - kTop) * h};
  l.title = {left, kTitleTop * h, width, kTitleHeight * h};
  const auto row = [&](int i) { return (kFirstRow + static_cast<float>(i) * kRowPitch) * h; };
  const auto switchAt = [&](int i) {
    return Rect{right - kSwitchWidth * h, row(i), kSwitchWidth * h, kRowHeight * h};
  };
  for (int i = 0; i < 5; ++i) {
    // A margin from the panel's edge, and one from the row's button.
    l.names[i] = {left + kMargin * h, row(i), width - (3.0f * kMargin + kSwitchWidth) * h,
                  kRowHeight * h};
  }
  l.sound = switchAt(0);
  const Rect sensitivity = switchAt(1);
  // The sensitivity row splits the space of one switch, 0.36, into 0.11 for minus, 0.14 for the
  // value and 0.11 for plus, so that its outer edges line up with the other rows.
  l.sensitivityDown = {sensitivity.x, sensitivity.y, kStepWidth * h, sensitivity.height};
  l.sensitivityUp = {sensitivity.x + sensitivity.width - kStepWidth * h, sensitivity.y,
                     kStepWidth * h, sensitivity.height};
  l.sensitivityValue = {l.sensitivityDown.x + l.sensitivityDown.width, sensitivity.y,
                        sensitivity.width - 2.0f * kStepWidth * h, sensitivity.height};
  l.invertLook = switchAt(2);
  l.leftHanded = switchAt(3);
  l.quality = switchAt(4);
  // Takes the place of a sixth row but is centred on the screen rather than aligned with the
  // switches.
  l.done = {0.5f * screenWidth - 0.5f * kDoneWidth * h, row(5), kDoneWidth * h, kDoneHeight * h};
  return l;
}

std::string SettingsPanel::sensitivityText(float sensitivity) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(sensitivity));
  std::string s(text);
  // Two decimals are always printed, so the trimming stops at the point at the latest and whole
  // digits survive: "10.00" becomes "10." and then "10", while "2.80" becomes "2.8".
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') {
    s.pop_back();
  }
  return s + "x";
}

void SettingsPanel::open(engine::World& world) {
  settings_ = PlayerSettings::read(world.store(), world.log());
  const engine::GraphicsQuality& quality = engine::GraphicsQuality::of(world);
  // Shows the level in effect while the player has not chosen one. chosenQuality stays false, so
  // changing another row still applies the default and does not turn it into a choice.
  if (!settings_.chosenQuality) {
    settings_.quality = quality.platformDefault();
  }
  // A stored Automatic may not be on offer here, and nextQuality would not lead back to it. Only
  // the copy in settings_ is replaced; the store keeps its value until the quality button is
  // tapped.
  if (settings_.quality == QualityLevel::Automatic && !quality.automaticOffered()) {
    // As it is drawn here: the platform's pick.
    const engine::RenderPhase* phase = world.system<engine::RenderPhase>();
    settings_.quality =
        phase != nullptr ? engine::qualityLevel(phase->quality()) : QualityLevel::High;
  }
  open_ = true;
}

void SettingsPanel::changed(engine::World& world) {
  // Applies all of settings_, not just the row that was tapped, so settings_ must be up to date
  // before this is called.
  SettingsEffects::apply(world, settings_);
}

void SettingsPanel::draw(engine::World& world, const engine::GuiSkin& skin) {
  engine::Gui& gui = engine::Gui::of(world);
  engine::Store& store = world.store();
  const float w = static_cast<float>(world.screen().width());
  const float h = static_cast<float>(world.screen().height());
  const Layout l = layout(w, h);
  const engine::GuiSkin& s = skin;
  const engine::GuiStyle button =
      sized(s, kButtonStyle, kFontSize * h, engine::TextAlignment::MiddleCenter);
  const engine::GuiStyle name =
      sized(s, kLabelStyle, kFontSize * h, engine::TextAlignment::MiddleLeft);
  const engine::GuiStyle title =
      sized(s, kLabelStyle, kTitleFontSize * h, engine::TextAlignment::MiddleCenter);

  // Kept so that the end of this method can put it back for whatever is drawn later in the same
  // pass.
  const int depth = gui.depth();
  gui.setDepth(kDepth);
  // The panel itself is a button that does nothing, so that a tap between the rows is the
  // panel's and not the joystick's or the touch pad's.
  gui.button(l.panel, engine::GuiContent(),
             sized(s, kPanelStyle, kFontSize * h, engine::TextAlignment::MiddleCenter));
  gui.label(l.title, engine::GuiContent("SETTINGS"), title);
  for (int i = 0; i < 5; ++i) {
    gui.label(l.names[i], engine::GuiContent(kNames[i]), name);
  }

  // The caption is built before the tap is handled, so a flipped switch shows its new text from
  // the next pass on. The sound bypasses changed(), because SettingsEffects does not touch the
  // listener volume.
  if (gui.button(l.sound, engine::GuiContent(onOff(settings_.soundOn)), button)) {
    settings_.soundOn = !settings_.soundOn;
    PlayerSettings::writeSound(store, settings_.soundOn);
    engine::AudioSystem::of(world).setListenerVolume(settings_.soundOn ? 1.0f : 0.0f);
  }
  for (const int direction : {-1, 1}) {
    const Rect& rect = direction < 0 ? l.sensitivityDown : l.sensitivityUp;
    if (gui.button(rect, engine::GuiContent(direction < 0 ? "-" : "+"), button)) {
      settings_.sensitivity = PlayerSettings::stepSensitivity(settings_.sensitivity, direction);
      PlayerSettings::writeSensitivity(store, settings_.sensitivity);
      changed(world);
    }
  }
  engine::GuiStyle value = name;
  value.alignment = engine::TextAlignment::MiddleCenter;
  // Drawn after both step buttons, so a tap on either shows its new value in this same pass.
  gui.label(l.sensitivityValue, engine::GuiContent(sensitivityText(settings_.sensitivity)), value);
  if (gui.button(l.invertLook, engine::GuiContent(onOff(settings_.invertLook)), button)) {
    settings_.invertLook = !settings_.invertLook;
    PlayerSettings::writeInvertLook(store, settings_.invertLook);
    changed(world);
  }
  if (gui.button(l.leftHanded, engine::GuiContent(onOff(settings_.leftHanded)), button)) {
    settings_.leftHanded = !settings_.leftHanded;
    PlayerSettings::writeLeftHanded(store, settings_.leftHanded);
    changed(world);
  }
  if (gui.button(l.quality, engine::GuiContent(qualityText(settings_.quality)), button)) {
    settings_.quality =
        nextQuality(settings_.quality, engine::GraphicsQuality::of(world).automaticOffered());
    // Must be set before changed(), since SettingsEffects ignores the quality while this is false.
    settings_.chosenQuality = true;
    PlayerSettings::writeQuality(store, settings_.quality);
    changed(world);
  }
  if (gui.button(l.done, engine::GuiContent("DONE"), button)) {
    // No return here, as the depth still has to be restored; nothing needs saving, because each
    // row stored its value when tapped.
    open_ = false;
  }
  gui.setDepth(depth);
}
