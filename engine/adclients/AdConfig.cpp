/*
 * Works out how a simulated ad request behaves by laying the matching patches, in stored order,
 * over a default AdRule, and fills that patch list from JSON text. loadFile reads the text and
 * hands it to addFile, which parses each rule before storing any. Both rethrow lower-level
 * failures as AdConfigError, prefixed with the file's shown name.
 */
#include "engine/adclients/AdConfig.h"

#include <nlohmann/json.hpp>

#include "engine/assets/internal/AssetFiles.h"
#include "engine/core/RegularFile.h"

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

AdRule AdConfig::ruleForStart(AdNetwork network) const {
  AdRule rule;
  for (const AdRulePatch& p : patches_) {
    // A patch without a network applies to every network's start-up.
    if (!p.format && !p.placement && (!p.network || *p.network == network)) {
      p.applyTo(rule);
    }
  }
  return rule;
}

void AdConfig::addFile(const std::string& text, const std::string& shownName) {
  nlohmann::json o;
  try {
    o = AssetFiles::parseJson(text);
  } catch (const std::exception&) {  // bad syntax, or nested too deep
    throw AdConfigError(shownName + ": not a JSON object");
  }
  // The size check rejects an object with any key besides "rules".
  if (!o.is_object() || !o.contains("rules") || !o["rules"].is_array() || o.size() != 1) {
    throw AdConfigError(shownName + ": must be {\"rules\": [...]}");
  }
  // Collected apart from patches_, so a bad third rule leaves the first two unadded.
  std::vector<AdRulePatch> parsed;
  for (std::size_t i = 0; i < o["rules"].size(); ++i) {
    try {
      parsed.push_back(AdRulePatch::parse(o["rules"][i].dump()));
    } catch (const AdConfigError& e) {
      throw AdConfigError(shownName + ": rule " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  for (AdRulePatch& p : parsed) {
    add(std::move(p));
  }
}

void AdConfig::loadFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = RegularFile::read(file, kMaxFileBytes);
  } catch (const RegularFile::Error& e) {
    throw AdConfigError(file.string() + ": " + e.reason());
  }
  addFile(text, file.string());
}

}  // namespace engine::ads
