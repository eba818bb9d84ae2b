#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/adclients/AdRule.h"
#include "engine/core/DateTime.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}

namespace platform {

// Input over time for a headless run, one JSON object per line, `at` in seconds of frame time
// from the start; each event applies at the first frame at or after its time:
//
//   {"at": 0, "axis": "Vertical", "value": 1}          axes hold their value until changed
//   {"at": 1.5, "touch": "down", "id": 0, "x": 1100, "y": 700}   then "move" and "up";
//                                                      pixels, origin bottom-left
//   {"at": 2, "key": "LeftControl", "down": true}
//   {"at": 3, "focus": false}   {"at": 4, "online": false}   {"at": 5, "lowMemory": true}
//   {"at": 6, "screen": [1920, 1080]}
//   {"at": 2, "ads": {"network": "Orvia", "format": "interstitial", "fill": false}}
//                      a rule for the simulated ad networks (engine/adclients/AdRule.h), from then
//                      on
//   {"at": 0, "clock": "2026-12-23T10:00:00"}   sets the device's local clock
//
// Blank lines are skipped. A bad line throws ScriptError naming its line number: one with a
// NUL byte, or a number beyond the range of what it sets (an axis value beyond a float's, a
// touch more than 100000 pixels off the screen). load() reads only a regular file of at most
// 16 MiB.
class InputScript {
 public:
  struct Axis {
    std::string name;
    float value;
  };
  struct TouchEvent {
    enum class Kind { Down, Move, Up } kind;
    int id;
    engine::Vector2 position;
  };
  struct Key {
    std::string name;
    bool down;
  };
  struct Focus {
    bool focused;
  };
  struct Online {
    bool online;
  };
  struct LowMemory {};
  struct ScreenSize {
    int width;
    int height;
  };
  struct Ads {
    engine::ads::AdRulePatch rule;
  };
  struct Clock {
    engine::DateTime time;
  };
  using Action =
      std::variant<Axis, TouchEvent, Key, Focus, Online, LowMemory, ScreenSize, Ads, Clock>;
  struct Event {
    double at;
    int line;
    Action action;
  };

  class ScriptError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static InputScript parse(const std::string& text, const std::string& shownName);
  static InputScript load(const std::filesystem::path& file);

  // Applies every event due at `now` (seconds of frame time) not applied yet.
  void applyDue(double now, engine::World& world);
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;  // in time order; events at the same time keep file order
  std::size_t next_ = 0;
};

}  // namespace platform
