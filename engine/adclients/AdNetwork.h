#pragma once

#include <optional>
#include <string_view>

namespace engine::ads {

// The networks behind the three client libraries.
enum class AdNetwork { AdMob, AppLovin, Orvia };
inline constexpr AdNetwork kAllNetworks[] = {AdNetwork::AdMob, AdNetwork::AppLovin,
                                             AdNetwork::Orvia};

// "AdMob", "AppLovin", "Orvia": the names content files and scripts use.
std::string_view networkName(AdNetwork network);
std::optional<AdNetwork> networkByName(std::string_view name);

}  // namespace engine::ads
