/*
 * Builds a quoted, escaped copy of a text for messages; the limit applies to the raw bytes, so
 * escapes can make the result longer.
 */
#include "engine/core/QuotedText.h"

#include <cstdio>

namespace engine {

std::string QuotedText::of(std::string_view text) {
  std::size_t shown = text.size();
  if (shown > kMaxShown) {
    // Cut before a character, not inside one of UTF-8's continuation bytes.
    shown = kMaxShown;
    // text[shown] is the first byte left out. If a two-byte character starts at index 79, its
    // second byte at 80 moves the cut back to 79.
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) {
      --shown;
    }
  }
  std::string out = "\"";
  for (const char c : text.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      out += code;
    } else {
      out += c;
    }
  }
  if (shown < text.size()) {
    return out + "...\" (" + std::to_string(text.size()) + " bytes)";
  }
  return out + "\"";
}

}  // namespace engine
