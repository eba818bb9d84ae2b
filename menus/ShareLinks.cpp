/*
 * Builds the store link and the two share links as strings from the settings. Hosts and the
 * package identifier are joined into an address as they stand, so each is checked just before use.
 * The two share functions check their own host, then call storeLink, then let shareLink escape the
 * result into the query, so a bad share host is reported before a bad store host.
 */
#include "menus/ShareLinks.h"

#include <stdexcept>

#include "engine/assets/Settings.h"
#include "engine/core/Url.h"
#include "level/WatcherFamily.h"

namespace menus {
namespace {

const std::string& hostSetting(const engine::Settings& settings, const char* key) {
  const std::string& host = settings.text(key);
  if (!engine::isHostName(host)) {
    throw std::invalid_argument(settings.refusal(key, "must be a host name"));
  }
  return host;
}

// Dotted names, each a letter followed by letters, digits or underscores, at least two.
bool isPackageIdentifier(std::string_view id) {
  int names = 0;
  bool atNameStart = true;
  for (char c : id) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      // A dot has to close a name, so ".a" and "a..b" fail here.
      if (atNameStart) {
        return false;
      }
      atNameStart = true;
    } else if (atNameStart) {
      if (!letter) {
        return false;
      }
      atNameStart = false;
      ++names;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  // A dot at the end leaves atNameStart set, so "com." fails, and so does empty text. "game"
  // counts one name and fails; "com.example.game" counts three and passes.
  return !atNameStart && names >= 2;
}

}  // namespace

std::string storeLink(const engine::Settings& settings) {
  const std::string& host = hostSetting(settings, level::kStoreHostSetting);
  const std::string& id = settings.text(kPackageIdentifierSetting);
  if (!isPackageIdentifier(id)) {
    throw std::invalid_argument(settings.refusal(
        kPackageIdentifierSetting, "must be a package identifier such as com.example.game"));
  }
  return "https://" + host + "/store/apps/details?id=" + id + "&hl=en";
}

std::string shareLink(std::string_view pageAddress, std::string_view key, std::string_view link) {
  std::string out(pageAddress);
  out += '?';
  out += key;
  out += '=';
  out += engine::escapeQueryComponent(link);
  return out;
}

std::string facebookShareLink(const engine::Settings& settings) {
  const std::string page =
      "https://" + hostSetting(settings, kFacebookHostSetting) + "/sharer/sharer.php";
  return shareLink(page, "u", storeLink(settings));
}

std::string twitterShareLink(const engine::Settings& settings) {
  // Over https: the status page asks the player to sign in.
  const std::string page = "https://" + hostSetting(settings, kTwitterHostSetting) + "/home";
  return shareLink(page, "status", storeLink(settings));
}

}  // namespace menus
