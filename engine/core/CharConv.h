#pragma once

#include <charconv>
#include <system_error>

namespace engine {

// std::to_chars and std::from_chars for every number type, also where the standard library
// converts only whole numbers with them (the libc++ of the WebAssembly toolchain, whose C
// library has only the "C" locale, so the printf and strtod family write and read the same
// text).
std::to_chars_result toChars(char* first, char* last, float value, std::chars_format format,
                             int precision);
// The shortest text that reads back as the same number.
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}

}  // namespace engine
