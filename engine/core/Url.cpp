/*
 * Escapes text for a URL and checks host names and web addresses in single passes over the bytes,
 * keeping no state between calls.
 */
#include "engine/core/Url.h"

#include <cctype>

namespace engine {
namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// `prefix` must already be in lower case, since only the text is folded.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string escapeQueryComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      // A plain char of 0xC3 may be negative and would index before kHex; unsigned, it gives
      // "%C3".
      const auto u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) {
    return false;
  }
  // Starting as if after a dot lets the tests for "a..b" and "a.-b" also refuse a leading dot or
  // hyphen.
  char previous = '.';
  for (char c : host) {
    if (c == '.' && (previous == '.' || previous == '-')) {
      return false;
    }
    if (c == '-' && previous == '.') {
      return false;
    }
    if (!isAsciiAlnum(c) && c != '.' && c != '-') {
      return false;
    }
    previous = c;
  }
  // The loop checks a label's end at the dot after it, so the last label is checked here: "host."
  // and "host-" fail.
  return previous != '.' && previous != '-';
}

bool isWebUrl(std::string_view url) {
  std::string_view rest;
  if (startsWithIgnoringCase(url, "https://")) {
    rest = url.substr(8);
  } else if (startsWithIgnoringCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') {
    return false;  // no host
  }
  // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
