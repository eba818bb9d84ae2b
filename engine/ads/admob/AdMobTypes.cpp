/*
 * Gives the text names of AdMob banner positions and app states.
 */
#include "engine/ads/admob/AdMobTypes.h"

namespace engine::ads::admob {

const char* positionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "top";
    case AdPosition::Bottom:
      return "bottom";
    case AdPosition::TopLeft:
      return "topLeft";
    case AdPosition::TopRight:
      return "topRight";
    case AdPosition::BottomLeft:
      return "bottomLeft";
    case AdPosition::BottomRight:
      return "bottomRight";
    case AdPosition::Center:
      return "center";
  }
  // Reached only by a value outside the cases above, such as one cast from an integer.
  return "?";
}

// Any state other than Background reads as "Foreground".
const char* appStateName(AppState state) {
  return state == AppState::Background ? "Background" : "Foreground";
}

}  // namespace engine::ads::admob
