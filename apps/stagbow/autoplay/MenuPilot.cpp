/*
 * Looks at the menu on screen and makes at most one tap per call. The branches of step() run from
 * what lies on top to what lies below: dialogues, character selection, level selection, then the
 * main menu's button. A level tapped is noted in LevelChoice, where AutoPlayer fetches it once the
 * scene has changed.
 */
#include "apps/stagbow/autoplay/MenuPilot.h"

#include <array>
#include <optional>
#include <string_view>

#include "apps/stagbow/autoplay/DrawnButtons.h"
#include "apps/stagbow/autoplay/LevelChoice.h"
#include "apps/stagbow/autoplay/Tapper.h"
#include "engine/gui/Button.h"
#include "engine/gui/Gui.h"
#include "engine/scene/World.h"
#include "menus/SelectLevel.h"
#include "menus/SelectPlayer.h"

namespace autoplay {
namespace {

constexpr int kSelectStyle = 2;  // the character selection's select button

// The images of the level selection's open levels, level 1 first.
constexpr std::array<SelectLevel::Image SelectLevel::*, LevelChoice::kLevels> kLevelImages = {
    &SelectLevel::level1, &SelectLevel::level2, &SelectLevel::level3,
    &SelectLevel::level4, &SelectLevel::level5, &SelectLevel::level6};

// The middle of a shown button of the scene's own user interface bound to the operation.
std::optional<engine::Vector2> boundButton(engine::World& world, std::string_view operation,
                                           std::string_view argument = {}) {
  for (const engine::Ref<engine::Button>& b : world.findComponents<engine::Button>()) {
    // An empty argument matches a button whatever its stringArgument is.
    if (b->enabled() && b->operation == operation &&
        (argument.empty() || b->stringArgument == argument)) {
      const engine::Vector2 middle = b->screenRect().center();
      // A bound button can exist without being reachable, so it counts only if the GUI finds a
      // button at its middle.
      if (engine::Gui::of(world).buttonAt(middle)) {
        return middle;
      }
    }
  }
  return std::nullopt;
}

// The first enabled component of the type, or an empty Ref, which makes the if in step() fall
// through to the next menu.
template <class T>
engine::Ref<T> live(engine::World& world) {
  for (const engine::Ref<T>& c : world.findComponents<T>()) {
    if (c->enabled()) {
      return c;
    }
  }
  return {};
}

}  // namespace

MenuPilot::Outcome MenuPilot::step(engine::World& world, Tapper& tapper, LevelChoice& choice,
                                   double now) {
  const DrawnButtons drawn(world);
  std::optional<engine::Vector2> target;
  std::optional<int> level;
  if ((target = boundButton(world, "CancelDialogue")) ||
      (target = boundButton(world, "privacyDoneBtn"))) {
    // a dialogue over the menu: its button is the one to tap
  } else if (const engine::Ref<SelectPlayer> chooser = live<SelectPlayer>(world)) {
    target = drawn.find(DrawnButtons::styleImage(chooser->mySkin, kSelectStyle));
  } else if (const engine::Ref<SelectLevel> selection = live<SelectLevel>(world)) {
    level = choice.next(world.store());
    if (!level) {
      return Outcome::NoLevelLeft;
    }
    // Levels count from 1 and the array from 0: level 3 takes index 2, the image level3.
    target = drawn.find((*selection).*kLevelImages[static_cast<std::size_t>(*level - 1)]);
  } else if (!(target = boundButton(world, "Show", "CharacterSelection"))) {
    return Outcome::None;  // no menu shown
  }
  // A selection whose button image is not drawn ends here too, as Waiting rather than None.
  if (!target || !tapper.ready(now)) {
    return Outcome::Waiting;
  }
  tapper.tap(world, *target, now);
  // Noted only after a real tap, so a level that was merely considered is never taken for the one
  // that opened.
  if (level) {
    choice.picked(*level);
  }
  return Outcome::Tapped;
}

}  // namespace autoplay
