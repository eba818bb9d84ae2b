/*
 * Turns a JSON object into a partial ad rule, tells whether it applies to a request, and lays its
 * set fields over a full rule. Parsing checks each value through small helpers and throws at the
 * first fault, so a caller gets a complete patch or none. A key that is absent stays an empty
 * optional, which matching reads as "any" and applying reads as "leave as it is". Patches applied
 * in turn to one rule therefore override each other field by field, the later one winning.
 */
#include "engine/adclients/AdRule.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/assets/internal/AssetFiles.h"

namespace engine::ads {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& message) {
  throw AdConfigError(message);
}

bool boolean(const json& v, const char* key) {
  if (!v.is_boolean()) {
    fail(std::string("\"") + key + "\" must be true or false");
  }
  return v.get<bool>();
}

double seconds(const json& v, const char* key) {
  // Written as a negated >= so that NaN, for which every comparison is false, is turned away too.
  if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > 86400) {
    fail(std::string("\"") + key + "\" must be seconds from 0 to 86400");
  }
  return v.get<double>();
}

// A JSON whole number from min to max; a large unsigned one does not wrap into the range.
std::optional<int> wholeIn(const json& v, std::int64_t min, std::int64_t max) {
  // The parser stores whole numbers without a minus sign as unsigned, so 5 comes through here and
  // -5 below. The upper bound is tested before the cast: 18446744073709551615 cast first would
  // become -1 and pass as an error code.
  if (v.is_number_unsigned()) {
    const std::uint64_t n = v.get<std::uint64_t>();
    return max >= 0 && n <= static_cast<std::uint64_t>(max) && static_cast<std::int64_t>(n) >= min
               ? std::optional<int>(static_cast<int>(n))
               : std::nullopt;
  }
  // A number written with a fraction, even 3.0, is no integer to the library and ends up as
  // nullopt.
  if (v.is_number_integer() && v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max) {
    return static_cast<int>(v.get<std::int64_t>());
  }
  return std::nullopt;
}

std::string text(const json& v, const char* key) {
  if (!v.is_string()) {
    fail(std::string("\"") + key + "\" must be a text");
  }
  return v.get<std::string>();
}

}  // namespace

AdRulePatch AdRulePatch::parse(const std::string& jsonObject) {
  json o;
  try {
    o = AssetFiles::parseJson(jsonObject);
  } catch (const std::exception&) {  // bad syntax, or nested too deep
    fail("not a JSON object");
  }
  if (!o.is_object()) {
    fail("not a JSON object");
  }
  AdRulePatch p;
  for (const auto& [key, v] : o.items()) {
    if (key == "network") {
      // An unknown name has to throw: left empty, the field would widen the patch to every
      // network. The same goes for the format below.
      p.network = networkByName(text(v, "network"));
      if (!p.network) {
        fail("\"network\" must be one of \"AdMob\", \"AppLovin\", \"Orvia\"");
      }
    } else if (key == "format") {
      p.format = formatByName(text(v, "format"));
      if (!p.format) {
        fail("\"format\" must be one of \"banner\", \"interstitial\", \"rewarded\", \"appOpen\"");
      }
    } else if (key == "placement") {
      p.placement = text(v, "placement");
    } else if (key == "fill") {
      p.fill = boolean(v, "fill");
    } else if (key == "errorCode") {
      p.errorCode = wholeIn(v, -1'000'000, 1'000'000);
      if (!p.errorCode) {
        fail("\"errorCode\" must be a whole number from -1000000 to 1000000");
      }
    } else if (key == "errorMessage") {
      p.errorMessage = text(v, "errorMessage");
    } else if (key == "latency") {
      p.latencySeconds = seconds(v, "latency");
    } else if (key == "latencyFrames") {
      // Starts at 1 because an answer never comes in the frame of its request.
      p.latencyFrames = wholeIn(v, 1, 1'000'000);
      if (!p.latencyFrames) {
        fail("\"latencyFrames\" must be a whole number from 1 to 1000000");
      }
    } else if (key == "show") {
      const std::string s = text(v, "show");
      if (s == "complete") {
        p.show = ShowOutcome::Complete;
      } else if (s == "skip") {
        p.show = ShowOutcome::Skip;
      } else if (s == "fail") {
        p.show = ShowOutcome::Fail;
      } else {
        fail("\"show\" must be one of \"complete\", \"skip\", \"fail\"");
      }
    } else if (key == "reward") {
      p.reward = boolean(v, "reward");
    } else if (key == "countdown") {
      p.countdown = seconds(v, "countdown");
    } else if (key == "autoClose") {
      p.autoClose = boolean(v, "autoClose");
    } else if (key == "startFails") {
      p.startFails = boolean(v, "startFails");
    } else {
      // A misspelt key is an error rather than ignored, so that a rule cannot silently lack a
      // field.
      fail("unexpected \"" + key + "\"");
    }
  }
  return p;
}

// The placement must be equal to the letter. A patch with only "network": "AdMob" matches every
// format and placement of AdMob.
bool AdRulePatch::matches(AdNetwork n, AdFormat f, const std::string& placementId) const {
  return (!network || *network == n) && (!format || *format == f) &&
         (!placement || *placement == placementId);
}

void AdRulePatch::applyTo(AdRule& rule) const {
  if (fill) {
    rule.fill = *fill;
  }
  if (errorCode) {
    rule.errorCode = *errorCode;
  }
  if (errorMessage) {
    rule.errorMessage = *errorMessage;
  }
  if (latencySeconds) {
    // A latency in seconds replaces one in frames, and the other way round.
    rule.latencySeconds = *latencySeconds;
    rule.latencyFrames.reset();
  }
  // Comes after the seconds, whose branch clears the frames. A patch with "latency": 0.25 and
  // "latencyFrames": 3 thus ends with both set, and AdSimulation::deliver then goes by the 3
  // frames.
  if (latencyFrames) {
    rule.latencyFrames = *latencyFrames;
  }
  if (show) {
    rule.show = *show;
  }
  if (reward) {
    rule.reward = *reward;
  }
  if (countdown) {
    rule.countdown = *countdown;
  }
  if (autoClose) {
    rule.autoClose = *autoClose;
  }
  if (startFails) {
    rule.startFails = *startFails;
  }
}

}  // namespace engine::ads
