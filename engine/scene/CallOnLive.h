#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

namespace engine {

// Runs named operations of the behaviours of its own object once, when the object first
// becomes live (its set-up), in the order listed:
//   {"type": "CallOnLive", "operations": ["LoadBannerAdmob"]}
// Each runs on the first other behaviour of the object that has it, guarded on its own, so a
// failing one does not stop the next. An operation that no behaviour of the object has (or one
// that needs an argument) is an error when the content loads.
class CallOnLive : public Behaviour {
 public:
  static void describe(ComponentTypeBuilder<CallOnLive>& t);

  void setUp() override;

  std::vector<std::string> operations;

 private:
  Behaviour* receiver(const std::string& operation) const;
  void checkOperations() const;
};

}  // namespace engine
