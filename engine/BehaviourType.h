#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/TypeName.h"

namespace engine {

class Behaviour;
class CloneMap;

// What the engine knows about a behaviour class: its name and the operations that timed
// callbacks and controls may call by name. Each class describes itself once, in a static
// `describe(BehaviourTypeBuilder<T>&)` next to the class; content loading adds its fields.
class BehaviourType {
 public:
  using Action = std::function<void(Behaviour&)>;
  using IntAction = std::function<void(Behaviour&, int)>;
  using StringAction = std::function<void(Behaviour&, const std::string&)>;

  struct Operation {
    std::string name;
    std::variant<Action, IntAction, StringAction> call;
  };

  explicit BehaviourType(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<Operation>& operations() const { return operations_; }
  const Operation* findOperation(std::string_view name) const;

  void setName(std::string name) { name_ = std::move(name); }
  void addOperation(Operation op) { operations_.push_back(std::move(op)); }
  // Points a copy's references at the copy's own parts, for template copies.
  void addRemapper(std::function<void(Behaviour&, const CloneMap&)> remap) {
    remappers_.push_back(std::move(remap));
  }
  void remapReferences(Behaviour& b, const CloneMap& map) const;

 private:
  std::string name_;
  std::vector<Operation> operations_;
  std::vector<std::function<void(Behaviour&, const CloneMap&)>> remappers_;
};

template <class T>
class BehaviourTypeBuilder {
 public:
  explicit BehaviourTypeBuilder(BehaviourType& type) : type_(type) {}

  BehaviourTypeBuilder& name(std::string name) {
    type_.setName(std::move(name));
    return *this;
  }
  BehaviourTypeBuilder& operation(std::string name, void (T::*fn)()) {
    type_.addOperation({std::move(name),
                        BehaviourType::Action([fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); })});
    return *this;
  }
  BehaviourTypeBuilder& operation(std::string name, void (T::*fn)(int)) {
    type_.addOperation({std::move(name), BehaviourType::IntAction([fn](Behaviour& b, int v) {
                          (static_cast<T&>(b).*fn)(v);
                        })});
    return *this;
  }
  BehaviourTypeBuilder& operation(std::string name, void (T::*fn)(const std::string&)) {
    type_.addOperation(
        {std::move(name), BehaviourType::StringAction([fn](Behaviour& b, const std::string& v) {
           (static_cast<T&>(b).*fn)(v);
         })});
    return *this;
  }
  BehaviourType& type() { return type_; }

 private:
  BehaviourType& type_;
};

// The one BehaviourType of class T, built on first use from T::describe when T has one.
template <class T>
BehaviourType& behaviourTypeOf() {
  static BehaviourType type = [] {
    BehaviourType t(typeName(typeid(T)));
    if constexpr (requires(BehaviourTypeBuilder<T> & b) { T::describe(b); }) {
      BehaviourTypeBuilder<T> builder(t);
      T::describe(builder);
    }
    return t;
  }();
  return type;
}

}  // namespace engine
