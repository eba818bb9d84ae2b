#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/adclients/AdRule.h"

namespace engine::ads {

// The simulated networks' behaviour: rules over a default in which every request fills after
// a short latency and every shown ad completes with its reward. Rules apply in the order they
// were added; a later rule that matches a request overrides the fields it names.
//
// A content file holds {"rules": [rule, ...]} with rules as in AdRulePatch.
class AdConfig {
 public:
  void add(AdRulePatch patch) { patches_.push_back(std::move(patch)); }
  void clear() { patches_.clear(); }
  AdRule ruleFor(AdNetwork network, AdFormat format, const std::string& placement) const;
  // For a library's start-up: the rules that name no format and no placement.
  AdRule ruleForStart(AdNetwork network) const;

  // Throws AdConfigError naming the rule and field at fault; nothing is added then.
  void addFile(const std::string& text, const std::string& shownName);
  // Only a regular file of at most kMaxFileBytes is read.
  void loadFile(const std::filesystem::path& file);

  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

 private:
  std::vector<AdRulePatch> patches_;
};

}  // namespace engine::ads
