/*
 * Converts one JSON value into the C++ value a component field asks for, checking its kind, length
 * and range first. A stack of pointers marks the position: it starts at the field's value,
 * entering an array element pushes that element, leaving pops it, and reads work on the top.
 * Object references and asset names are resolved through the path map, the template source and the
 * asset library given to the constructor. A value that does not fit ends in a ContentError
 * carrying the place the reader was built with.
 */
#include "engine/content/internal/JsonFieldReader.h"

#include <cstdint>

#include "engine/assets/internal/AssetFiles.h"

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& value, ContentError::Where where,
                                 const ObjectPaths& paths, Templates& templates,
                                 AssetLibrary& assets)
    : where_(std::move(where)), paths_(paths), templates_(templates), assets_(assets) {
  // Only the address is kept, as with the path map, the templates and the library, so all of them
  // must outlive the reader.
  stack_.push_back(&value);
}

std::string JsonFieldReader::typeOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

void JsonFieldReader::read(bool& out) {
  out = expect(cur().is_boolean(), "a boolean").get<bool>();
}

void JsonFieldReader::read(int& out) {
  // The type test refuses 2.0 as well as text, since the JSON library stores it as a
  // floating-point number; 3000000000 passes it and is then stopped by the 32-bit range.
  const json& v = expect(cur().is_number_integer(), "a whole number");
  const std::optional<long long> n = AssetFiles::toWhole(v, INT32_MIN, INT32_MAX);
  if (!n) {
    fail("the number " + v.dump() + " does not fit in 32 bits");
  }
  out = static_cast<int>(*n);
}

void JsonFieldReader::read(float& out) {
  out = number(expect(cur().is_number(), "a number"));
}

float JsonFieldReader::number(const json& v) {
  const std::optional<float> f = AssetFiles::toFloat(v);
  if (!f) {
    fail("the number " + v.dump() + " is beyond the range of a float");
  }
  return *f;
}

void JsonFieldReader::read(std::string& out) {
  out = expect(cur().is_string(), "a string").get<std::string>();
}

void JsonFieldReader::read(Vector2& out) {
  const auto v = numbers(2, 2);
  out = {v[0], v[1]};
}

void JsonFieldReader::read(Vector3& out) {
  const auto v = numbers(3, 3);
  out = {v[0], v[1], v[2]};
}

void JsonFieldReader::read(Quaternion& out) {
  const auto v = numbers(3, 3);
  out = Quaternion::fromEuler({v[0], v[1], v[2]});
}

void JsonFieldReader::read(Color& out) {
  const auto v = numbers(3, 4);
  // Alpha defaults to 1 when it is left out: [1, 0, 0] becomes (1, 0, 0, 1).
  out = Color(v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f);
}

void JsonFieldReader::read(Rect& out) {
  const auto v = numbers(4, 4);
  out = Rect{v[0], v[1], v[2], v[3]};
}

int JsonFieldReader::readChoice(const std::vector<std::string_view>& names) {
  const std::string name = expect(cur().is_string(), "a name").get<std::string>();
  // The result is the position in names, so the caller's list must stand in the order of the
  // values it maps to. The match is exact, including case.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      return static_cast<int>(i);
    }
  }
  std::string known;
  for (std::string_view n : names) {
    known += (known.empty() ? "" : ", ") + std::string(n);
  }
  throw ContentError(where_, "\"" + name + "\" is not one of " + known);
}

SceneObject* JsonFieldReader::readObject() {
  const json& v = cur();
  if (v.is_null()) {
    return nullptr;
  }
  // The object must hold the template key alone: {"template": "Blood", "layer": 2} falls through
  // to the error below.
  if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
    return &templates_.templateRoot(v["template"].get<std::string>(), where_);
  }
  // Searching backwards from position 0 can only match at the first character, so this is a
  // starts-with test, which an empty string fails as well.
  if (!v.is_string() || v.get<std::string>().rfind('/', 0) != 0) {
    fail(
        "expected an object path such as \"/Player/CameraPivot\", a {\"template\": NAME} or null, "
        "found " +
        typeOf(v));
  }
  const std::string path = v.get<std::string>();
  auto it = paths_.find(path);
  if (it == paths_.end()) {
    fail("no object at \"" + path + "\"");
  }
  return it->second;
}

std::shared_ptr<const Asset> JsonFieldReader::readAsset() {
  const json& v = cur();
  if (v.is_null()) {
    return nullptr;
  }
  if (!v.is_string()) {
    fail("expected an asset name, found " + typeOf(v));
  }
  try {
    return assets_.get(v.get<std::string>());
  } catch (const ContentError& e) {
    // The asset's own file, when the fault is in it, follows the field that names the asset.
    throw ContentError(where_,
                       e.message() + (e.where().file.empty() ? "" : " (" + e.where().file + ")"));
  }
}

std::size_t JsonFieldReader::arraySize() {
  return expect(cur().is_array(), "an array").size();
}

void JsonFieldReader::enterElement(std::size_t index) {
  // The index must be below arraySize(), since beyond the end at() throws the JSON library's own
  // exception, not a ContentError. Each call needs a matching leaveElement before the next sibling
  // is entered.
  stack_.push_back(&cur().at(index));
}

void JsonFieldReader::leaveElement() {
  stack_.pop_back();
}

void JsonFieldReader::fail(const std::string& message) {
  throw ContentError(where_, message);
}

const json& JsonFieldReader::expect(bool ok, const std::string& what) {
  if (!ok) {
    fail("expected " + what + ", found " + typeOf(cur()));
  }
  return cur();
}

std::vector<float> JsonFieldReader::numbers(std::size_t min, std::size_t max) {
  const json& v = cur();
  const std::string what =
      min == max ? "an array of " + std::to_string(min) + " numbers"
                 : "an array of " + std::to_string(min) + " to " + std::to_string(max) + " numbers";
  if (!v.is_array() || v.size() < min || v.size() > max) {
    fail("expected " + what + ", found " + typeOf(v));
  }
  std::vector<float> out;
  for (const json& e : v) {
    if (!e.is_number()) {
      fail("expected " + what + ", found " + typeOf(e) + " in it");
    }
    out.push_back(number(e));
  }
  return out;
}

}  // namespace engine
