#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "platform/web/WebPage.h"

// The game in the page: the world, set up by the program's bootstrap from the content preloaded
// into the page's file system, with the store in the page's IndexedDB-backed folder, run by the
// page one drawn frame per animation frame. The address's ?seed=N seeds the random generator.
class WebGame {
 public:
  static constexpr const char* kContentDir = "/content";
  static constexpr const char* kGeneratedDir = "/generated";

  // Null, after a line on the console, when the content or WebGL 2 cannot be had.
  static std::unique_ptr<WebGame> start();

  // One animation frame: the ticks due, then the picture.
  void frame() { page_->frame(); }
  // Every stored value as a "key=value" line.
  std::string storedValues();

 private:
  WebGame() = default;
  // The random generator's seed: the address's ?seed=N, or the clock's.
  static std::uint64_t seed();

  engine::World world_;
  std::unique_ptr<platform::WebPage> page_;  // goes before the world it draws
};
