/*
 * Turns the simulation's current ads into draw commands for a screen of the given size. Banners
 * are added first, then the full-screen ad if one is shown, with its background, title, countdown
 * and close button. Each fill goes in ahead of the text that belongs on it, and paint only reads
 * the simulation's ads.
 */
#include "engine/adclients/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/adclients/AdSimulation.h"

namespace engine::ads {
namespace {

const Color kBannerFill{0.10f, 0.13f, 0.20f, 1.0f};
const Color kScreenFill{0.04f, 0.05f, 0.08f, 1.0f};
const Color kCloseReady{0.85f, 0.85f, 0.85f, 1.0f};
const Color kCloseWaiting{0.30f, 0.30f, 0.32f, 1.0f};
const Color kTextLight = Color::white();
const Color kTextDark = Color::black();

DrawCommand fill(const Rect& rect, Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Rectangle;
  c.rect = rect;
  c.color = color;
  return c;
}

DrawCommand text(const Rect& rect, std::string s, float size, Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = rect;
  c.text = std::move(s);
  // Rounded to whole pixels and held to at least 8: a banner 15 high asks for 6 and gets 8.
  c.fontSize = std::max(8, static_cast<int>(std::lround(size)));
  c.alignment = TextAlignment::MiddleCenter;
  c.color = color;
  return c;
}

// Whole seconds left, counted up: 2.1 s left shows "3".
std::string secondsLeft(double seconds) {
  return std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

void AdOverlay::paint(int width, int height, DrawList& out) {
  for (const ShownBanner& banner : simulation_.banners()) {
    const Rect r = banner.rect(width, height);
    out.add(fill(r, kBannerFill));
    out.add(text(r, banner.title(), r.height * 0.4f, kTextLight));
  }
  const ShownAd* ad = simulation_.shownAd();
  if (ad == nullptr) {
    return;
  }
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  out.add(fill({0.0f, 0.0f, w, h}, kScreenFill));
  // Text scales with screen height: at 700 the title is 50 and the countdown 35.
  out.add(text({0.0f, h * 0.35f, w, h * 0.15f}, ad->title(), h / 14.0f, kTextLight));
  if (ad->secondsLeft > 0) {
    out.add(
        text({0.0f, h * 0.5f, w, h * 0.1f}, secondsLeft(ad->secondsLeft), h / 20.0f, kTextLight));
  }
  const Rect close = ShownAd::closeButton(width, height);
  // This alone picks the button's look; while it is false the label is the seconds left instead of
  // X.
  const bool ready = ad->canClose();
  out.add(fill(close, ready ? kCloseReady : kCloseWaiting));
  out.add(text(close, ready ? "X" : secondsLeft(ad->secondsLeft), close.height * 0.5f,
               ready ? kTextDark : kTextLight));
}

}  // namespace engine::ads
