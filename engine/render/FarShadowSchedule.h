#pragma once

#include "engine/math/Matrix4.h"
#include "engine/render/ShadowCascades.h"

namespace engine {

// When the sun's far shadow map, beyond the first metres, is drawn again: every other frame, at
// once when the view has moved on far enough that the map drawn a frame ago no longer lies
// where this frame's would (the camera placed anew, a quick turn, another light), and first
// after frames drawn without it. Between, the map drawn last is looked up with the view it was
// drawn from, so what stands still keeps its shadow exactly and what moves there moves a frame
// late in it.
class FarShadowSchedule {
 public:
  // How far any element of the map's view may have moved: a twentieth of the map's width,
  // within the band along its edge where its shadows fade out.
  static constexpr float kMostShift = 0.1f;

  // Whether a frame whose far map would be `now` draws it.
  bool due(const ShadowCascades::Map& now) const;
  // The frame drew `map`.
  void drawn(const ShadowCascades::Map& map);
  // The frame looked up the map drawn before.
  void kept() { aged_ = true; }
  // The frame had no shadow maps: the next one with them draws its own.
  void forget() { valid_ = false; }
  // The far map as last drawn, to look up.
  const ShadowCascades::Map& map() const { return drawn_; }

 private:
  ShadowCascades::Map drawn_;
  bool valid_ = false;
  bool aged_ = false;  // kept for a frame already
};

}  // namespace engine
