#pragma once

#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace menus {

// The game's page in the app store, from the settings "storeHost" and "packageIdentifier":
// https://HOST/store/apps/details?id=PACKAGE&hl=en.
std::string storeLink(const engine::Settings& settings);

// A share page's address with `link` as the one value of its query key. The link is escaped as
// a whole query component, reserved characters included: escaping only what a URI may not hold
// would leave its "&hl=en" to become a parameter of the share page, and the shared link would
// lose it. A space becomes "%20".
std::string shareLink(std::string_view pageAddress, std::string_view key, std::string_view link);

// Facebook's share page (https://HOST/sharer/sharer.php?u=...) and Twitter's status page
// (https://HOST/home?status=...) with the store link, from the settings "facebookShareHost" and
// "twitterShareHost".
std::string facebookShareLink(const engine::Settings& settings);
std::string twitterShareLink(const engine::Settings& settings);

// Each throws std::invalid_argument, naming the setting, when a host is not a plain host name
// or the package identifier is not dotted names of letters, digits and underscores; and
// std::out_of_range when a setting is absent.

inline constexpr const char* kPackageIdentifierSetting = "packageIdentifier";
inline constexpr const char* kFacebookHostSetting = "facebookShareHost";
inline constexpr const char* kTwitterHostSetting = "twitterShareHost";

}  // namespace menus
