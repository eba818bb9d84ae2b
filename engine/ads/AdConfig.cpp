/*
 * Builds the AdRule for a request by laying matching patches over a default rule, and fills the
 * patch list from JSON. Patches apply in stored order, so the order of rules and of added files
 * matters.
 */
#include "engine/ads/AdConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::ads {

AdRule AdConfig::ruleFor(AdNetwork network, AdFormat format, const std::string& placement) const {
  AdRule rule;
  for (const AdRulePatch& p : patches_) {
    if (p.matches(network, format, placement)) {
      p.applyTo(rule);
    }
  }
  return rule;
}

// A start has neither format nor placement, so patches naming either are passed over; one without
// a network applies to every network.
AdRule AdConfig::ruleForStart(AdNetwork network) const {
  AdRule rule;
  for (const AdRulePatch& p : patches_) {
    if (!p.format && !p.placement && (!p.network || *p.network == network)) {
      p.applyTo(rule);
    }
  }
  return rule;
}

void AdConfig::addFile(const std::string& text, const std::string& shownName) {
  nlohmann::json o;
  try {
    o = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    throw AdConfigError(shownName + ": not a JSON object");
  }
  // The object and key checks come first, since the lookups after them rely on both. The size
  // check refuses extra top-level keys.
  if (!o.is_object() || !o.contains("rules") || !o["rules"].is_array() || o.size() != 1) {
    throw AdConfigError(shownName + ": must be {\"rules\": [...]}");
  }
  // All rules are parsed before the first is added, so a bad one leaves the configuration
  // unchanged.
  std::vector<AdRulePatch> parsed;
  for (std::size_t i = 0; i < o["rules"].size(); ++i) {
    try {
      parsed.push_back(AdRulePatch::parse(o["rules"][i].dump()));
    } catch (const AdConfigError& e) {
      // Counted from 1 for the reader: the bad entry at index 2 is reported as "rule 3".
      throw AdConfigError(shownName + ": rule " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  for (AdRulePatch& p : parsed) {
    add(std::move(p));
  }
}

void AdConfig::loadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw AdConfigError(file.string() + ": cannot be opened");
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  addFile(buffer.str(), file.string());
}

}  // namespace engine::ads
