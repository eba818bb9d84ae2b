#pragma once

#include <string>
#include <vector>

#include "engine/gui/DrawCommand.h"

namespace engine {

// The draw commands of one repaint, in the order a renderer draws them.
class DrawList {
 public:
  void clear() { commands_.clear(); }
  void add(DrawCommand command);
  // A new default command at the end, to fill in where it lies.
  DrawCommand& append() { return commands_.emplace_back(); }
  // Draw order: by canvas sort order, the lowest first; within an order, retained UI first, in
  // the order it was added, then the immediate GUI from the highest depth to the lowest, so
  // that a lower depth ends up on top. Equal depths keep the order of the calls.
  void sort();

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }

  // One line per command, in draw order, e.g.
  //   gui 0 texture "banner" rect (512, 104, 256, 80) color (1, 1, 1, 1)
  //   ui text "V1.2" rect (10, 10, 200, 30) size 14 align UpperLeft color (0, 0, 0, 1)
  // with " uv (...)", " opaque", " transform [m00 m01 m02; m10 m11 m12]" and " order N" added
  // where they differ from the whole image, blending, the identity and sort order 0.
  std::string dump() const;

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace engine
