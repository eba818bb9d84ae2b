/*
 * Converts ad formats to text names and back, the reverse lookup comparing against formatName so
 * that each spelling is written once.
 */
#include "engine/adclients/AdFormat.h"

namespace engine::ads {

std::string_view formatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "appOpen";
  }
  return "?";
}

std::optional<AdFormat> formatByName(std::string_view name) {
  // A new format must join this list, or formatByName cannot find it.
  for (AdFormat f :
       {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    if (formatName(f) == name) {
      return f;
    }
  }
  return std::nullopt;
}

}  // namespace engine::ads
