/*
 * Resolves each listed name by one rule at two moments: checkOperations throws on a miss while
 * content loads, and setUp logs a miss and goes on. Both use receiver, so a name that passed the
 * check fails later only if the object's components have changed.
 */
#include "engine/scene/CallOnLive.h"

#include <stdexcept>
#include <variant>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const bool kRegistered = registerComponent<CallOnLive>();

}  // namespace

void CallOnLive::describe(ComponentTypeBuilder<CallOnLive>& t) {
  t.name("CallOnLive")
      .field("operations", &CallOnLive::operations)
      .check(&CallOnLive::checkOperations);
}

// Components are tried in the object's order. One whose operation of that name takes an argument
// is passed over, so a later behaviour with an argument-free one can still match.
Behaviour* CallOnLive::receiver(const std::string& operation) const {
  for (const auto& c : object().components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b != nullptr && b != this && b->alive()) {
      const ComponentType::Operation* op = b->type().findOperation(operation);
      if (op != nullptr && std::holds_alternative<ComponentType::Action>(op->call)) {
        return b;
      }
    }
  }
  return nullptr;
}

void CallOnLive::setUp() {
  for (const std::string& operation : operations) {
    // Looked up anew for each name, because an operation run earlier in this loop may have
    // destroyed a behaviour.
    Behaviour* b = receiver(operation);
    if (b == nullptr) {
      // Content is checked at load; a behaviour removed since then leaves a clear line.
      world().log().write("CallOnLive on \"" + object().path() +
                          "\": no behaviour of the object has \"" + operation + "\"");
      continue;
    }
    world().guarded(*b, operation, [&] { b->invoke(operation); });
  }
}

void CallOnLive::checkOperations() const {
  for (const std::string& operation : operations) {
    if (receiver(operation) == nullptr) {
      throw std::runtime_error("no other behaviour of the object has an operation \"" + operation +
                               "\" without arguments");
    }
  }
}

}  // namespace engine
