#pragma once

#include <string>

#include "engine/store/Store.h"

// Stored keys and values as the program shows them, one per line: by store list and get, and in
// a run's closing lines.
class StoreText {
 public:
  // A text in double quotes, with quotes, backslashes and control characters escaped, so that
  // every value shows on one line of its own.
  static std::string quoted(const std::string& text);
  // A key as store list shows it: quoted when a store file holds one that could not be typed.
  static std::string key(const std::string& key);
  // A value with its kind: 3 (int), 0.500000 (float), "text" (string).
  static std::string value(const engine::Store::Value& v);
  // Why a store keeps its values in memory.
  static std::string whyNotSaved(const engine::Store& store);
};
