#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The bow draw, timed by the normalised time (nt) of the archer's shot clip: the arrow leaves
// its quiver place, moves and turns into the right hand, the string follows the hand while the
// arrow is held, and the arrow is released. Nothing here keeps time of its own.
namespace combat {

// Points of the draw, in normalised time of the shot clip.
inline constexpr float kGrabStart = 0.12f;
inline constexpr float kGrabWindowEnd = 0.2f;
inline constexpr float kMoveRate = 10.0f;  // quiver-to-hand move, per unit of normalised time
inline constexpr float kTurnDelay = 0.09f;
inline constexpr float kTurnRate = 6.0f;
inline constexpr float kStringHoldStart = 0.4375f;
inline constexpr float kStringHoldEnd = 0.74f;
inline constexpr float kRelease = 0.75f;

// The drawn arrow's local pose under the right hand.
inline constexpr engine::Vector3 kHandPosition{-0.19f, 0.04f, 0.05f};
inline constexpr engine::Vector3 kHandAngles{0.0f, 4.8f, 269.3f};  // degrees

// A world pose of the arrow.
struct ArrowPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

// Past the grab start the arrow is posed between its quiver place and the hand every frame.
bool drawsArrow(float nt);
// A frame in this window takes the arrow from the quiver; without one nothing is released.
bool grabsArrow(float nt);
// The first frame past this point releases a grabbed arrow.
bool releasesArrow(float nt);
// The string point follows the hand while the arrow is held, between the hold start and the
// hold end of the shot clip that plays.
bool stringFollowsHand(float nt);

// Share of the way from the quiver to the hand, in [0, 1]; complete at nt 0.22.
float handMoveFraction(float nt);
// Share of the turn from the quiver rotation to the hand rotation, in [0, 1]; it starts at
// nt 0.21 and is complete near 0.377.
float handTurnFraction(float nt);
// The arrow between its quiver pose and its hand pose at nt.
ArrowPose drawnArrowPose(const ArrowPose& quiver, const ArrowPose& hand, float nt);

}  // namespace combat
