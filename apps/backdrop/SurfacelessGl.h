#pragma once

#include <memory>
#include <string>

// An OpenGL 3.3 core context without a window or a display, through Mesa's surfaceless EGL
// platform, current on the calling thread while it lives. Drawing goes to an offscreen
// framebuffer of the size asked for.
class SurfacelessGl {
 public:
  // Null, with the reason, where no such context can be made (no EGL, no surfaceless
  // platform, no OpenGL 3.3).
  static std::unique_ptr<SurfacelessGl> open(int width, int height, std::string& error);
  ~SurfacelessGl();
  SurfacelessGl(const SurfacelessGl&) = delete;
  SurfacelessGl& operator=(const SurfacelessGl&) = delete;

 private:
  struct Handles;
  explicit SurfacelessGl(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};
