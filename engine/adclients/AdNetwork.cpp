/*
 * Converts networks to names and back, the reverse search trying kAllNetworks against
 * networkName's spellings.
 */
#include "engine/adclients/AdNetwork.h"

namespace engine::ads {

std::string_view networkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::AdMob:
      return "AdMob";
    case AdNetwork::AppLovin:
      return "AppLovin";
    case AdNetwork::Orvia:
      return "Orvia";
  }
  return "?";
}

std::optional<AdNetwork> networkByName(std::string_view name) {
  for (AdNetwork n : kAllNetworks) {
    if (networkName(n) == name) {
      return n;
    }
  }
  // Matching is exact and case-sensitive: "admob" gives an empty result.
  return std::nullopt;
}

}  // namespace engine::ads
