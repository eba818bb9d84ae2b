/*
 * Runs the character choice in one GUI pass. An arrow press moves counter and swaps which of the
 * two objects is active, and the select button turns counter into the stored text before it loads
 * the next scene. Nothing here sets the active flags at the start, so the scene has to begin with
 * the first character active to agree with counter 0.
 */
#include "menus/SelectPlayer.h"

#include <stdexcept>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/store/Store.h"
#include "state/PersistedKeys.h"
#include "state/Scenes.h"

namespace {

const bool kRegistered = engine::registerComponent<SelectPlayer>();

constexpr int kPreviousStyle = 0;
constexpr int kNextStyle = 1;
constexpr int kSelectStyle = 2;

}  // namespace

void SelectPlayer::describe(engine::ComponentTypeBuilder<SelectPlayer>& t) {
  t.name("SelectPlayer")
      .field("bg", &SelectPlayer::bg)
      .field("player1", &SelectPlayer::player1)
      .field("player2", &SelectPlayer::player2)
      .field("mySkin", &SelectPlayer::mySkin)
      .check(&SelectPlayer::checkContent);
}

void SelectPlayer::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  const auto W = static_cast<float>(world().screen().width());
  const auto H = static_cast<float>(world().screen().height());
  gui.setSkin(mySkin);
  // The counter test comes first, so while the first character is shown this button is neither
  // drawn nor able to take a press.
  if (counter == 1 &&
      gui.button({0.0f, 0.4f * H, 0.2f * W, 0.2f * H}, engine::GuiContent(), kPreviousStyle)) {
    counter -= 1;
    player2->setActive(false);
    player1->setActive(true);
  }
  // Read again: a step back shows the next button in the same pass.
  if (counter == 0 &&
      gui.button({0.8f * W, 0.4f * H, 0.2f * W, 0.2f * H}, engine::GuiContent(), kNextStyle)) {
    counter += 1;
    player1->setActive(false);
    player2->setActive(true);
  }
  // Runs after both arrows, so a step made earlier in this pass is the one stored. A counter other
  // than 0 or 1 would store nothing and still load the scene.
  if (gui.button({0.4f * W, 0.9f * H, 0.2f * W, 0.1f * H}, engine::GuiContent(), kSelectStyle)) {
    // Saved with the store's next save, not here.
    if (counter == 0) {
      world().store().setString(PersistedKeys::kPlayer, PersistedKeys::kPlayerOneText);
    } else if (counter == 1) {
      world().store().setString(PersistedKeys::kPlayer, PersistedKeys::kPlayerTwoText);
    }
    world().loadScene(Scenes::kCharacterSelectionSelect);
  }
}

void SelectPlayer::checkContent() const {
  // The select style is the highest index used, so this one test covers all three styles.
  if (!mySkin || mySkin->customStyleCount() <= kSelectStyle) {
    throw std::invalid_argument("mySkin must be a skin with custom styles 0 to 2");
  }
  if (player1.empty() || player2.empty()) {
    throw std::invalid_argument("player1 and player2 must name the two characters");
  }
}
