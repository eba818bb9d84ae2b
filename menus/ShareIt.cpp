/*
 * Turns a press on either of two skinned buttons into a share address and hands it to the device
 * to open. The address is built from linkSettings at the moment of the press and not kept. The
 * content check builds the same two addresses, so settings that cannot make a link are reported
 * there and not first on a press.
 */
#include "menus/ShareIt.h"

#include <stdexcept>

#include "engine/core/Required.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiContent.h"
#include "engine/math/Rect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "menus/ShareLinks.h"

namespace {

const bool kRegistered = engine::registerComponent<ShareIt>();

constexpr int kFacebookStyle = 0;
constexpr int kTwitterStyle = 1;

}  // namespace

void ShareIt::describe(engine::ComponentTypeBuilder<ShareIt>& t) {
  t.name("ShareIt")
      .field("mySkin", &ShareIt::mySkin)
      .field("linkSettings", &ShareIt::linkSettings)
      .check(&ShareIt::checkContent);
}

void ShareIt::guiPass() {
  engine::Gui& gui = engine::Gui::of(world());
  const auto W = static_cast<float>(world().screen().width());
  const auto H = static_cast<float>(world().screen().height());
  gui.setSkin(mySkin);
  gui.setDepth(0);
  if (gui.button({0.5f * W, 0.88f * H, 0.15f * W, 0.08f * H}, engine::GuiContent(),
                 kFacebookStyle)) {
    world().device().openUrl(menus::facebookShareLink(engine::required(linkSettings)));
  }
  if (gui.button({0.7f * W, 0.88f * H, 0.15f * W, 0.08f * H}, engine::GuiContent(),
                 kTwitterStyle)) {
    world().device().openUrl(menus::twitterShareLink(engine::required(linkSettings)));
  }
}

void ShareIt::checkContent() const {
  // The Twitter style is the higher of the two indices, so a skin that has it has the Facebook
  // style too.
  if (!mySkin || mySkin->customStyleCount() <= kTwitterStyle) {
    throw std::invalid_argument("mySkin must be a skin with custom styles 0 and 1");
  }
  if (!linkSettings) {
    throw std::invalid_argument(
        "linkSettings must name the settings with the store and share links");
  }
  // The results are dropped: the calls are made for the exceptions they throw on a bad host, a bad
  // package identifier or an absent setting. They come after the null test because linkSettings is
  // dereferenced here.
  menus::facebookShareLink(*linkSettings);
  menus::twitterShareLink(*linkSettings);
}
