/*
 * Turns a text of timed input, one JSON object per line, into a list of typed actions and plays
 * them into a world. load() reads the file and parse() checks the lines, giving each action its
 * time and line number, then sorts them by time. applyDue() walks that list as game time passes
 * and hands due actions to the world's input, device, screen or ad simulation. Names, ranges and
 * stray fields are checked while parsing and reported as a ScriptError with file name and line, so
 * such mistakes surface before the first tick.
 */
#include "platform/shared/InputScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/adclients/AdSimulation.h"
#include "engine/core/NumberText.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/World.h"

namespace platform {
namespace {

using nlohmann::json;

// Names are matched exactly, case and spaces included. The set is sorted, so error messages list
// the names in alphabetical order.
const std::set<std::string> kAxes = {"Horizontal", "Vertical", "Mouse X",
                                     "Mouse Y",    "Fire1",    "Fire2"};
const std::set<std::string> kKeys = {"LeftControl", "RightControl", "Escape", "Space"};

// The largest screen side a script sets, in pixels; touches stay within as far off the screen.
constexpr int kMaxPixels = 100000;
// Scripts are typed or recorded input, far below this.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} * 1024 * 1024;

// A JSON whole number as it was written; a large unsigned one does not wrap into a small one.
std::optional<std::int64_t> whole(const json& v) {
  // The JSON library also answers true to is_number_integer() for unsigned values, so these are
  // tested first. 9223372036854775808, one above the signed maximum, gives nothing here, where a
  // plain conversion would make it negative. Numbers written with a fraction, such as 3.0, give
  // nothing either.
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(n);
  }
  if (v.is_number_integer()) {
    return v.get<std::int64_t>();
  }
  return std::nullopt;
}

// Reads the fields of one script line and puts the line's place before each error. It keeps a
// reference to the JSON object, which must outlive it.
class LineReader {
 public:
  LineReader(const json& object, std::string where) : o_(object), where_(std::move(where)) {}

  [[noreturn]] void fail(const std::string& message) const {
    throw InputScript::ScriptError(where_ + ": " + message);
  }
  const json& need(const char* key) const {
    // Indexing a const JSON object with a missing key is undefined, so presence is checked before
    // the lookup.
    if (!o_.contains(key)) {
      fail(std::string("needs \"") + key + "\"");
    }
    return o_[key];
  }
  double number(const char* key) const {
    const json& v = need(key);
    if (!v.is_number()) {
      fail(std::string("\"") + key + "\" must be a number");
    }
    return v.get<double>();
  }
  // A number the engine keeps as a float: one beyond the float range would become infinite.
  float finiteFloat(const char* key) const {
    const double v = number(key);
    if (!engine::NumberText::fitsFloat(v)) {
      fail(std::string("\"") + key + "\" must be a finite number within the float range");
    }
    return static_cast<float>(v);
  }
  // A whole number from min to max.
  int wholeIn(const char* key, int min, int max) const {
    const std::optional<std::int64_t> v = whole(need(key));
    // The range is tested on the 64-bit value, before the narrowing below. With limits 0 and 1000,
    // both 1001 and 1.5 are refused.
    if (!v || *v < min || *v > max) {
      fail(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) +
           " to " + std::to_string(max));
    }
    return static_cast<int>(*v);
  }
  bool boolean(const char* key) const {
    const json& v = need(key);
    if (!v.is_boolean()) {
      fail(std::string("\"") + key + "\" must be true or false");
    }
    return v.get<bool>();
  }
  std::string oneOf(const char* key, const std::set<std::string>& names) const {
    const json& v = need(key);
    // The type is tested first because get<std::string>() throws on other types, and that error
    // would lack the line's place.
    if (!v.is_string() || !names.count(v.get<std::string>())) {
      std::string list;
      for (const auto& n : names) {
        list += (list.empty() ? "" : ", ") + ("\"" + n + "\"");
      }
      fail(std::string("\"") + key + "\" must be one of " + list);
    }
    return v.get<std::string>();
  }
  // Refuses a misspelt or misplaced field instead of ignoring it. Each caller lists "at" too, as
  // it belongs to every line.
  void onlyKeys(std::initializer_list<const char*> allowed) const {
    for (const auto& item : o_.items()) {
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
        fail("unexpected \"" + key + "\"");
      }
    }
  }

 private:
  const json& o_;
  std::string where_;
};

InputScript::Action parseAction(const json& o, const LineReader& r) {
  // Counts the action names present. A line with both "key" and "focus" counts 2 and one with only
  // "at" counts 0; both fail. As exactly one is left, the order of the branches below does not
  // matter and the last needs no test.
  const int kinds = static_cast<int>(o.contains("axis")) + o.contains("touch") + o.contains("key") +
                    o.contains("focus") + o.contains("online") + o.contains("lowMemory") +
                    o.contains("screen") + o.contains("ads") + o.contains("clock");
  if (kinds != 1) {
    r.fail(
        "needs exactly one of \"axis\", \"touch\", \"key\", \"focus\", \"online\", "
        "\"lowMemory\", \"screen\", \"ads\", \"clock\"");
  }
  if (o.contains("ads")) {
    r.onlyKeys({"at", "ads"});
    try {
      // The rule parser takes text, so the value is written out as JSON again. Its error is caught
      // to add the script's line.
      return InputScript::Ads{engine::ads::AdRulePatch::parse(o["ads"].dump())};
    } catch (const engine::ads::AdConfigError& e) {
      r.fail(std::string("\"ads\": ") + e.what());
    }
  }
  if (o.contains("clock")) {
    r.onlyKeys({"at", "clock"});
    const json& c = o["clock"];
    // Stays empty both for a value that is not a string and for text that is no valid time, so one
    // message serves both.
    std::optional<engine::DateTime> t;
    if (c.is_string()) {
      t = engine::DateTime::parse(c.get<std::string>());
    }
    if (!t) {
      r.fail("\"clock\" must be a local date and time as \"YYYY-MM-DDTHH:MM:SS\"");
    }
    return InputScript::Clock{*t};
  }
  if (o.contains("axis")) {
    r.onlyKeys({"at", "axis", "value"});
    // Any finite value: the input layer bounds each axis to what its control can give.
    return InputScript::Axis{r.oneOf("axis", kAxes), r.finiteFloat("value")};
  }
  if (o.contains("touch")) {
    r.onlyKeys({"at", "touch", "id", "x", "y"});
    const std::string kind = r.oneOf("touch", {"down", "move", "up"});
    const int id = r.wholeIn("id", 0, 1000);
    // A finger may leave the screen, but not by more than the largest screen a script sets.
    auto pixel = [&](const char* key) {
      const double v = r.number(key);
      // Fractions are allowed and the bounds are included: -100000 and 12.5 pass, 100000.5 does
      // not.
      if (!(std::fabs(v) <= kMaxPixels)) {
        r.fail(std::string("\"") + key + "\" must be pixels from -100000 to 100000");
      }
      return static_cast<float>(v);
    };
    using Kind = InputScript::TouchEvent::Kind;
    // oneOf() has limited the kind to three words, so the remaining case is "up". Braces evaluate
    // in order, so a bad x is reported before a bad y.
    return InputScript::TouchEvent{
        kind == "down" ? Kind::Down : (kind == "move" ? Kind::Move : Kind::Up),
        id,
        {pixel("x"), pixel("y")}};
  }
  if (o.contains("key")) {
    r.onlyKeys({"at", "key", "down"});
    return InputScript::Key{r.oneOf("key", kKeys), r.boolean("down")};
  }
  if (o.contains("focus")) {
    r.onlyKeys({"at", "focus"});
    return InputScript::Focus{r.boolean("focus")};
  }
  if (o.contains("online")) {
    r.onlyKeys({"at", "online"});
    return InputScript::Online{r.boolean("online")};
  }
  if (o.contains("lowMemory")) {
    r.onlyKeys({"at", "lowMemory"});
    if (!r.boolean("lowMemory")) {
      r.fail("\"lowMemory\" can only be true: it is a notice");
    }
    return InputScript::LowMemory{};
  }
  r.onlyKeys({"at", "screen"});
  const json& s = o["screen"];
  auto pixels = [](const json& v) {
    const std::optional<std::int64_t> n = whole(v);
    return n && *n > 0 && *n <= kMaxPixels;
  };
  // The shape is tested before the elements are read. [1920, 1080] passes; [0, 1080], [1920.5,
  // 1080] and a list of three do not. The limit also makes the conversions to int below exact.
  if (!s.is_array() || s.size() != 2 || !pixels(s[0]) || !pixels(s[1])) {
    r.fail("\"screen\" must be [width, height] in whole pixels from 1 to 100000");
  }
  return InputScript::ScreenSize{s[0].get<int>(), s[1].get<int>()};
}

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& shownName) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  // Blank lines are skipped but still counted, so reported numbers match those in an editor.
  for (int number = 1; std::getline(in, line); ++number) {
    // The carriage return is in the set so that an empty line with Windows line endings counts as
    // blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      continue;
    }
    const std::string where = shownName + ":" + std::to_string(number);
    // The JSON parser takes a NUL for the end of its input, so anything after it on the line would
    // be dropped unnoticed.
    if (line.find('\0') != std::string::npos) {
      throw ScriptError(where + ": holds a NUL byte");
    }
    json o;
    try {
      o = json::parse(line);
    } catch (const json::exception&) {  // bad syntax, or a number out of range
      throw ScriptError(where + ": not a JSON object");
    }
    // Valid JSON such as 5 or [1] gets this far and is turned away here, before fields are looked
    // up.
    if (!o.is_object()) {
      throw ScriptError(where + ": not a JSON object");
    }
    const LineReader r(o, where);
    const double at = r.number("at");
    if (!(at >= 0)) {
      r.fail("\"at\" must be 0 or more seconds");
    }
    script.events_.push_back({at, number, parseAction(o, r)});
  }
  // Lines may stand in any order of time. The sort is stable, so events at the same time keep
  // their order in the file: a touch down and its up, both at 1.0, stay in that order.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
  return script;
}

InputScript InputScript::load(const std::filesystem::path& file) {
  try {
    return parse(engine::RegularFile::read(file, kMaxScriptBytes), file.string());
  } catch (const engine::RegularFile::Error& e) {
    // A file that cannot be read is reported with the same type as a bad line, so a caller handles
    // one kind of error.
    throw ScriptError(std::string("the script ") + e.what());
  }
}

void InputScript::applyDue(double now, engine::World& world) {
  // A little slack so an event at a whole frame's time is not missed by rounding.
  constexpr double kSlack = 1e-9;
  // The list is sorted, so the first event not yet due ends the walk. next_ is kept between calls
  // and only grows: an event is applied once, and several overdue ones are applied together in
  // order.
  for (; next_ < events_.size() && events_[next_].at <= now + kSlack; ++next_) {
    // The branch is chosen by the action's type at compile time. The final else takes the screen
    // size; a new kind of action needs a branch of its own above it.
    std::visit(
        [&](const auto& a) {
          using A = std::decay_t<decltype(a)>;
          engine::Input& input = world.input();
          if constexpr (std::is_same_v<A, Axis>) {
            input.setAxis(a.name, a.value);
          } else if constexpr (std::is_same_v<A, TouchEvent>) {
            if (a.kind == TouchEvent::Kind::Down) {
              input.touchDown(a.id, a.position);
            } else if (a.kind == TouchEvent::Kind::Move) {
              input.touchMove(a.id, a.position);
            } else {
              input.touchUp(a.id, a.position);
            }
          } else if constexpr (std::is_same_v<A, Key>) {
            input.setKey(a.name, a.down);
          } else if constexpr (std::is_same_v<A, Focus>) {
            world.device().raiseFocus(a.focused);
          } else if constexpr (std::is_same_v<A, Online>) {
            // A script tells only online from offline; online is presented to the game as a local
            // network connection.
            world.device().setReachability(
                a.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                         : engine::NetworkReachability::NotReachable);
          } else if constexpr (std::is_same_v<A, LowMemory>) {
            world.device().raiseLowMemory();
          } else if constexpr (std::is_same_v<A, Ads>) {
            engine::ads::AdSimulation::of(world).config().add(a.rule);
          } else if constexpr (std::is_same_v<A, Clock>) {
            world.device().setLocalTime(a.time);
          } else {
            world.screen().setSize(a.width, a.height);
          }
        },
        events_[next_].action);
  }
}

}  // namespace platform
