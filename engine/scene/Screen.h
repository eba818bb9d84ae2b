#pragma once

namespace engine {

// The live screen size in pixels.
class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  int width_ = 1280;
  int height_ = 800;
};

}  // namespace engine
