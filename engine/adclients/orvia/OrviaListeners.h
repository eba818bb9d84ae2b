#pragma once

#include <string>

#include "engine/adclients/orvia/OrviaTypes.h"

namespace engine::ads::orvia {

// What the Orvia library calls back: the game's adapters implement these. The library holds
// a listener only together with the behaviour that owns it, and never calls it after that
// behaviour is gone.

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void onAdLoaded(const std::string& placementId) = 0;
  virtual void onAdFailedToLoad(const std::string& placementId, LoadError error,
                                const std::string& message) = 0;
};

class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void onShowFailure(const std::string& placementId, ShowError error,
                             const std::string& message) = 0;
  virtual void onShowStart(const std::string& placementId) = 0;
  virtual void onShowClick(const std::string& placementId) = 0;
  virtual void onShowComplete(const std::string& placementId, CompletionState state) = 0;
};

}  // namespace engine::ads::orvia
