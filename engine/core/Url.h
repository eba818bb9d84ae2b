#pragma once

#include <string>
#include <string_view>

namespace engine {

// Escapes text for one component of a URL's query: every byte but the unreserved ones
// (letters, digits, "-", ".", "_", "~") becomes a percent escape, so that a whole address
// ("&", "=", "?" and ":" included) travels as one query value and a space becomes "%20".
std::string escapeQueryComponent(std::string_view text);

// A plain host name: letters, digits, dots and hyphens, in labels that neither start nor end
// with a dot or hyphen, so that nothing of it can change where a link built on it goes.
bool isHostName(std::string_view host);

// An http or https address (the scheme in any case) with something after "://", and no
// space or control character anywhere: what the device may hand to the system's handler.
bool isWebUrl(std::string_view url);

}  // namespace engine
