/*
 * Converts floating-point numbers to and from text, reporting through the standard result types on
 * either path. With a libc++ before 17 it builds on snprintf and strtod; otherwise it forwards to
 * the standard functions. The header has to be included before the version test, because its
 * standard includes are what define the libc++ macro.
 */
#include "engine/core/CharConv.h"

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#define STAGBOW_CHARCONV_FALLBACK 1
#endif

namespace engine {

#ifdef STAGBOW_CHARCONV_FALLBACK
namespace {

std::to_chars_result written(char* first, char* last, const char* text, int length) {
  // A negative length is snprintf's sign of failure; it is reported like text that does not fit,
  // and nothing is written.
  if (length < 0 || length > last - first) {
    return {last, std::errc::value_too_large};
  }
  // Copies no terminating zero, as with std::to_chars; the returned pointer marks the end.
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

template <class T>
std::from_chars_result readFloat(const char* first, const char* last, T& value) {
  // strtod needs a terminating zero, which the caller's range may lack, so it reads a copy.
  const std::string copy(first, last);
  char* stop = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // taken for a new one.
  errno = 0;
  const double read = std::strtod(copy.c_str(), &stop);
  // Carries the stopping place over to the caller's text: for "12.5px" it is first + 4.
  const char* ptr = first + (stop - copy.c_str());
  if (ptr == first) {
    return {first, std::errc::invalid_argument};
  }
  // The comparison with T's limit is for float: "1e39" fits the double that strtod returns but not
  // a float. On either error value is left untouched.
  if (errno == ERANGE || std::abs(read) > static_cast<double>(std::numeric_limits<T>::max())) {
    return {ptr, std::errc::result_out_of_range};
  }
  value = static_cast<T>(read);
  return {ptr, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision) {
  char text[512];
  const char* spec = format == std::chars_format::fixed ? "%.*f" : "%.*g";
  return written(first, last, text,
                 std::snprintf(text, sizeof text, spec, precision, static_cast<double>(value)));
}

std::to_chars_result toChars(char* first, char* last, float value) {
  char text[64];
  int length = 0;
  // Tries one more digit each time until the text reads back equal: 0.5 stops at the first. Nine
  // digits are enough for any float. NaN equals nothing, so it runs all nine rounds and keeps the
  // last text.
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) {
      break;
    }
  }
  return written(first, last, text, length);
}

std::to_chars_result toChars(char* first, char* last, double value) {
  char text[64];
  int length = 0;
  // The same search for a double, where up to 17 digits may be needed: 0.1 + 0.2 takes all of
  // them, as 0.30000000000000004.
  for (int digits = 1; digits <= 17; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) {
      break;
    }
  }
  return written(first, last, text, length);
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
  // The type of value picks the range limit, so text too large for a float may still read as a
  // double.
  return readFloat(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return readFloat(first, last, value);
}
#else
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision) {
  return std::to_chars(first, last, value, format, precision);
}

std::to_chars_result toChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}

// For a float or a double argument these plain overloads are preferred to the header's template,
// which serves the other number types.
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#endif

}  // namespace engine
