#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/adclients/AdFormat.h"
#include "engine/adclients/AdNetwork.h"

namespace engine::ads {

// How a shown full-screen ad ends: it runs its countdown and can then be closed (Complete),
// can be closed at once, a close before the countdown's end counting as skipped (Skip), or
// never appears (Fail).
enum class ShowOutcome { Complete, Skip, Fail };

// What the simulated network does with one request of a network, format and placement.
struct AdRule {
  bool fill = true;
  // Absent: the network's own no-fill code.
  std::optional<int> errorCode;
  std::string errorMessage = "No fill";
  // The answer arrives this long after the request: in frames when set, else in seconds of
  // game time. Never in the frame of the request.
  double latencySeconds = 0.5;
  std::optional<int> latencyFrames;
  ShowOutcome show = ShowOutcome::Complete;
  // A completed rewarded ad grants its reward.
  bool reward = true;
  // Seconds (real time) a full-screen ad counts down before it can be closed.
  double countdown = 5;
  // The ad closes by itself when it may (a script that does not tap its close button).
  bool autoClose = false;
  // For a library's start-up (rules that name no format and no placement): it fails, with
  // errorCode as the library's error kind and errorMessage. Orvia reports such a failure to its
  // listener; the other libraries start regardless.
  bool startFails = false;
};

class AdConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Some fields of a rule, for the requests it matches: every network, format and placement
// unless it names one. Parsed from a JSON object such as
//   {"network": "Orvia", "format": "interstitial", "placement": "video", "fill": false,
//    "errorCode": 2, "errorMessage": "timeout", "latency": 0.25, "latencyFrames": 3,
//    "show": "complete" | "skip" | "fail", "reward": true, "countdown": 5, "autoClose": true,
//    "startFails": true}
struct AdRulePatch {
  std::optional<AdNetwork> network;
  std::optional<AdFormat> format;
  std::optional<std::string> placement;

  std::optional<bool> fill;
  std::optional<int> errorCode;
  std::optional<std::string> errorMessage;
  std::optional<double> latencySeconds;
  std::optional<int> latencyFrames;
  std::optional<ShowOutcome> show;
  std::optional<bool> reward;
  std::optional<double> countdown;
  std::optional<bool> autoClose;
  std::optional<bool> startFails;

  // Throws AdConfigError naming the field at fault.
  static AdRulePatch parse(const std::string& jsonObject);

  bool matches(AdNetwork n, AdFormat f, const std::string& placementId) const;
  void applyTo(AdRule& rule) const;
};

}  // namespace engine::ads
