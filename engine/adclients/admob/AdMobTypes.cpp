/*
 * Gives AdMob enum values their names.
 */
#include "engine/adclients/admob/AdMobTypes.h"

#include "engine/adclients/EnumNames.h"

namespace engine::ads::admob {

namespace {

// The words suit ShownBanner::rect, which looks for a top or bottom prefix and a Left or Right
// suffix; "center" has neither and lands in the middle.
constexpr EnumName<AdPosition> kPositions[] = {
    {AdPosition::Top, "top"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::TopLeft, "topLeft"},
    {AdPosition::TopRight, "topRight"},
    {AdPosition::BottomLeft, "bottomLeft"},
    {AdPosition::BottomRight, "bottomRight"},
    {AdPosition::Center, "center"},
};

}  // namespace

const char* positionName(AdPosition position) {
  return nameOf(position, kPositions, "?");
}

const char* appStateName(AppState state) {
  return state == AppState::Background ? "Background" : "Foreground";
}

}  // namespace engine::ads::admob
