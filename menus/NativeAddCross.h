#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"
#include "engine/gui/Image.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// The cross-promotion banner: every 5 s it shows a picture chosen at random from its list, and
// a tap opens the link that belongs to the picture shown.
class NativeAddCross : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<NativeAddCross>& t);

  void setUp() override;

  // Timed callback, repeating: shows another picture.
  void ChangeNativeAdd();
  // Bound to a tap on the banner.
  void OpenURL();

  engine::Ref<engine::Image> ImageObj;
  std::vector<std::shared_ptr<const engine::Texture>> AllSprites;  // not empty
  std::vector<std::string> AllURL;  // AllURL[i] is the link of AllSprites[i]
  std::string url;                  // the link of the picture shown; empty until the first

 private:
  void checkContent() const;
};
