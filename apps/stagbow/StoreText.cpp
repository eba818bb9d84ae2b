/*
 * Turns store keys, values and states into one-line text, with quoted doing the escaping for both
 * keys and string values.
 */
#include "apps/stagbow/StoreText.h"

#include <cstdio>

#include "apps/stagbow/CommandLine.h"

std::string StoreText::quoted(const std::string& text) {
  std::string shown = "\"";
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20 test, so
    // UTF-8 text would come out as escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      shown += code;
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

std::string StoreText::key(const std::string& key) {
  // isStoreKey goes first because front() needs a non-empty key. A key starting with a quote is
  // escaped too, so it can't be mistaken for a quoted one: "a shows as "\"a".
  return CommandLine::isStoreKey(key) && key.front() != '"' ? key : quoted(key);
}

std::string StoreText::value(const engine::Store::Value& v) {
  if (const int* i = std::get_if<int>(&v)) {
    return std::to_string(*i) + " (int)";
  }
  if (const float* f = std::get_if<float>(&v)) {
    return std::to_string(*f) + " (float)";
  }
  return quoted(std::get<std::string>(v)) + " (string)";
}

std::string StoreText::whyNotSaved(const engine::Store& store) {
  switch (store.backing()) {
    case engine::Store::Backing::Busy:
      return "the store is busy (another program holds it)";
    case engine::Store::Backing::Unusable:
      return "the store cannot be used";
    default:
      return "saving failed";
  }
}
