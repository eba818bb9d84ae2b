/*
 * Answers, from nt alone, what the arrow and the bow string do at one moment of the shot clip, and
 * blends the arrow between two given poses.
 */
#include "combat/ArrowPose.h"

#include <algorithm>

#include "engine/math/MathUtil.h"

namespace combat {

bool drawsArrow(float nt) {
  return nt > kGrabStart;
}

bool grabsArrow(float nt) {
  return drawsArrow(nt) && nt < kGrabWindowEnd;
}

bool releasesArrow(float nt) {
  return nt > kRelease;
}

bool stringFollowsHand(float nt) {
  return nt > kStringHoldStart && nt < kStringHoldEnd;
}

float handMoveFraction(float nt) {
  return engine::MathUtil::clamp01(std::min((nt - kGrabStart) * kMoveRate, 1.0f));
}

// At nt 0.3 this gives (0.3 - 0.12 - 0.09) * 6 = 0.54, with the move already complete; before nt
// 0.21 the product is negative and clamps to 0.
float handTurnFraction(float nt) {
  return engine::MathUtil::clamp01(std::min((nt - kGrabStart - kTurnDelay) * kTurnRate, 1.0f));
}

ArrowPose drawnArrowPose(const ArrowPose& quiver, const ArrowPose& hand, float nt) {
  return {quiver.position + (hand.position - quiver.position) * handMoveFraction(nt),
          engine::Quaternion::slerp(quiver.rotation, hand.rotation, handTurnFraction(nt))};
}

}  // namespace combat
