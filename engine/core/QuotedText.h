#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A text from outside (a content value, a key) as a message shows it: in double quotes, on one
// line, with quotes, backslashes and control characters escaped, and a long text cut, with its
// length said, so that no value can flood or garble a message.
class QuotedText {
 public:
  static constexpr std::size_t kMaxShown = 80;  // bytes of the text shown before the cut

  QuotedText() = delete;

  // "play.google.com", "a\x01b", "aaaa..." (15728640 bytes)
  static std::string of(std::string_view text);
};

}  // namespace engine
