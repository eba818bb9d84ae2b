#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// How far a character may wade into water: on a water surface (its object's unit plane, x and
// z from -0.5 to 0.5, level at the object's height), an unseen wall stands along the line
// where the active terrain lies `depth` metres under the surface. The wall is boxes on the
// character wall layer, made at the start of the object's first frame, at the root of the
// scene: character controllers stop at it, while rays and rigid bodies (arrows) pass through.
// The surface is taken as the box its plane covers along the world axes (a turn about the
// vertical is not followed); the wall ends at its edges.
//   {"type": "WadingLimit", "depth": 0.5}
class WadingLimit : public Behaviour {
 public:
  static void describe(ComponentTypeBuilder<WadingLimit>& t);

  float depth = 0.5f;       // metres of water at the wall
  float cellMetres = 1.5f;  // how finely the wall follows the shore
  float wallHeight = 3.0f;  // metres above the surface

  // A straight piece of a line on the ground, world x and z.
  struct Segment {
    float x0, z0, x1, z1;
  };
  // The line where height(x, z) crosses `level` over a grid of `cellsX` x `cellsZ` cells, its
  // corner at (x0, z0), each cell `stepX` by `stepZ`: a segment through each cell it crosses
  // (marching squares).
  static std::vector<Segment> contour(const std::function<float(float, float)>& height, float level,
                                      float x0, float z0, float stepX, float stepZ, int cellsX,
                                      int cellsZ);

  void setUp() override;

 private:
  void checkFields() const;
};

}  // namespace engine
