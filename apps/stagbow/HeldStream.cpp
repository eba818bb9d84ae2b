/*
 * Gathers output in a string until release, then passes it on to the target, with single
 * characters and blocks sharing the path through xsputn.
 */
#include "apps/stagbow/HeldStream.h"

HeldStream::HeldStream(std::ostream& target) : std::ostream(nullptr), buffer_(target) {
  // The base is constructed before buffer_, so it starts with none; rdbuf attaches it and clears
  // the badbit a null buffer sets.
  rdbuf(&buffer_);
}

void HeldStream::release() {
  buffer_.release();
}

void HeldStream::Buffer::release() {
  released_ = true;
  target_ << held_;
  held_.clear();
}

HeldStream::Buffer::int_type HeldStream::Buffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char ch = traits_type::to_char_type(c);
  return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize HeldStream::Buffer::xsputn(const char* s, std::streamsize n) {
  if (!released_) {
    held_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  target_.write(s, n);
  return target_ ? n : 0;
}

int HeldStream::Buffer::sync() {
  if (released_) {
    target_.flush();
    return target_ ? 0 : -1;
  }
  return 0;
}
