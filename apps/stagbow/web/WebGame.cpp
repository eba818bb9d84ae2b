/*
 * Builds the browser game in a fixed order: content, page, wiring, seed, then the first scene. A
 * failure in either of the first two steps returns null before the world is wired or started. It
 * also turns the world's store into text.
 */
#include "apps/stagbow/web/WebGame.h"

#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <variant>

#include "apps/stagbow/Bootstrap.h"
#include "engine/core/NumberText.h"
#include "engine/store/Store.h"
#include "platform/web/WebUrlOpener.h"

std::unique_ptr<WebGame> WebGame::start() {
  std::optional<Bootstrap> boot = Bootstrap::load(kContentDir, kGeneratedDir, std::cerr);
  if (!boot) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<WebGame> game(new WebGame());
  game->page_ = platform::WebPage::open(std::cerr);
  if (!game->page_) {
    return nullptr;
  }
  engine::World& world = game->world_;
  boot->wire(world, &platform::WebPage::log, platform::WebPage::kDataDir,
             std::make_unique<platform::WebUrlOpener>());
  game->page_->attach(world);
  // Seeded before the world starts, so anything scene 0 draws while starting already follows the
  // seed.
  world.random().setSeed(seed());
  world.start(0);
  game->page_->started();
  return game;
}

std::uint64_t WebGame::seed() {
  // The page's clock unless the address gives one, as --seed does on the desktop.
  std::uint64_t seed = static_cast<std::uint64_t>(emscripten_get_now());
  // A seed that does not parse is reported and the clock value stays, so a bad address never stops
  // the start.
  if (const std::optional<std::string> text = platform::WebPage::parameter("seed")) {
    if (const std::optional<std::uint64_t> given = engine::NumberText::unsignedWhole(*text)) {
      seed = *given;
    } else {
      std::cout << "stagbow: ?seed= takes a whole number from 0 to 18446744073709551615, not \""
                << *text << "\"; the seed comes from the clock" << std::endl;
    }
  }
  std::cout << "stagbow: seed " << seed << std::endl;
  return seed;
}

std::string WebGame::storedValues() {
  std::string text;
  for (const auto& e : world_.store().entries()) {
    text += e.key + '=';
    if (const int* i = std::get_if<int>(&e.value)) {
      text += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&e.value)) {
      // std::to_string writes six decimals, so 0.5 is stored text "0.500000".
      text += std::to_string(*f);
    } else {
      // std::get throws unless the value is a string, so a further value type would need its own
      // branch above.
      text += std::get<std::string>(e.value);
    }
    text += '\n';
  }
  return text;
}
