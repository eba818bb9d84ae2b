#pragma once

#include <optional>
#include <string_view>

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// "banner", "interstitial", "rewarded", "appOpen": the names content files and scripts use.
std::string_view formatName(AdFormat format);
std::optional<AdFormat> formatByName(std::string_view name);

}  // namespace engine::ads
