#pragma once

#include "engine/math/Rect.h"

namespace engine {
class World;
}

namespace ads {

// Where a control of the game's GUI goes so that no shown banner ad covers it. A banner's
// height follows the live screen's, so a rectangle laid out as fractions of the screen can meet
// it on one screen and clear it on another: a rectangle that a shown banner covers moves off
// it, below a banner in the upper half of the screen, above one in the lower half, kBannerGap
// apart. With no banner covering it the rectangle is returned as it is.
engine::Rect clearOfBanners(engine::World& world, engine::Rect rect);

inline constexpr float kBannerGap = 6.0f;  // GUI pixels

}  // namespace ads
