/*
 * Keeps a banner picture and its link in step: a repeating timer picks one random index and uses
 * it for both lists, and a tap opens whatever link the last pick left in url. The image and url
 * are written together at the end of the callback, after its tests, so a missing picture or link
 * throws with the earlier pair still in place. The content check demands the same list rules that
 * the callback tests again when it runs.
 */
#include "menus/NativeAddCross.h"

#include <stdexcept>

#include "engine/core/MissingReference.h"
#include "engine/core/Url.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace {

const bool kRegistered = engine::registerComponent<NativeAddCross>();

constexpr float kChangeSeconds = 5.0f;

}  // namespace

void NativeAddCross::describe(engine::ComponentTypeBuilder<NativeAddCross>& t) {
  t.name("NativeAddCross")
      .field("ImageObj", &NativeAddCross::ImageObj)
      .field("AllSprites", &NativeAddCross::AllSprites)
      .field("AllURL", &NativeAddCross::AllURL)
      .operation("ChangeNativeAdd", &NativeAddCross::ChangeNativeAdd)
      .operation("OpenURL", &NativeAddCross::OpenURL)
      .check(&NativeAddCross::checkContent);
}

void NativeAddCross::setUp() {
  // The string must match the operation name registered in describe. The first delay is 0, so the
  // banner does not wait 5 s for its first picture.
  scheduleRepeating("ChangeNativeAdd", 0.0f, kChangeSeconds);
}

void NativeAddCross::ChangeNativeAdd() {
  if (AllSprites.empty()) {
    throw engine::MissingReference("no pictures in AllSprites");
  }
  // AllSprites is indexed with this without a further test, which relies on range leaving out its
  // upper bound: three pictures give 0, 1 or 2.
  const int i = world().random().range(0, static_cast<int>(AllSprites.size()));
  const auto index = static_cast<std::size_t>(i);
  if (index >= AllURL.size()) {
    // A picture without a link is not shown, so that a tap never opens another one's link.
    throw engine::MissingReference("no link in AllURL for picture " + std::to_string(i));
  }
  ImageObj->sprite = AllSprites[index];
  url = AllURL[index];
}

void NativeAddCross::OpenURL() {
  world().device().openUrl(url);
}

void NativeAddCross::checkContent() const {
  if (AllSprites.empty()) {
    throw std::invalid_argument("AllSprites must hold at least one picture");
  }
  // Extra links pass: for 3 pictures, 4 links are accepted and 2 are refused. The loop below still
  // tests the extra ones.
  if (AllURL.size() < AllSprites.size()) {
    throw std::invalid_argument("AllURL needs a link for each of the " +
                                std::to_string(AllSprites.size()) + " pictures");
  }
  for (const std::string& link : AllURL) {
    if (!engine::isWebUrl(link)) {
      throw std::invalid_argument("\"" + link + "\" in AllURL is not an http or https link");
    }
  }
  for (const auto& sprite : AllSprites) {
    if (!sprite) {
      throw std::invalid_argument("AllSprites holds an empty entry");
    }
  }
  if (ImageObj.empty()) {
    throw std::invalid_argument("ImageObj must name the banner's Image");
  }
}
