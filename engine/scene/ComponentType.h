#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/internal/CloneMap.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

// What the engine knows about a component class: its name, its fields (which content sets)
// and the operations that timed callbacks and controls may call by name. Each class describes
// itself once, in a static `describe(ComponentTypeBuilder<T>&)` next to the class.
class ComponentType {
 public:
  using Action = std::function<void(Component&)>;
  using IntAction = std::function<void(Component&, int)>;
  using StringAction = std::function<void(Component&, const std::string&)>;

  struct Operation {
    std::string name;
    std::variant<Action, IntAction, StringAction> call;
  };
  struct Field {
    std::string name;
    std::function<void(Component&, FieldReader&)> read;
  };

  // The callbacks of a behaviour class that the engine calls only when the class overrides
  // them (see Behaviour.h); a bit set.
  enum Callback : unsigned { kStep = 1u, kAfterStep = 2u, kGuiPass = 4u };
  // A field holding a Ref, for the step loop's read-ahead (World.h): `place` finds it in a
  // component of this type, `ahead` asks for what it points at (hop 1: the handle's slot and
  // the target's first line; hops 2 and 3, for a live target, what a use of it reads). A hint.
  using ReadAhead = void (*)(const void* ref, int hop) noexcept;
  struct Reference {
    std::function<const void*(const Component&)> place;
    ReadAhead ahead;
  };
  // The same, as an offset from the component's address, the same in every component of the
  // type.
  struct ReferencePlace {
    std::size_t offset;
    ReadAhead ahead;
  };
  // Tells whether a component is a T (or derived from it); used once per pair of types.
  using Test = bool (*)(const Component&);

  explicit ComponentType(std::string name) : name_(std::move(name)), id_(nextId()++) {}

  const std::string& name() const { return name_; }
  // A small number of its own, given when the type is first used: an index for look-ups.
  std::size_t id() const { return id_; }
  // Whether a component of this (most derived) type is also a `query`. The first call for a
  // pair asks `test` on the component and keeps the answer, so look-ups compare no names.
  bool is(const ComponentType& query, const Component& c, Test test) const {
    if (&query == this) {
      return true;
    }
    if (query.id_ >= isA_.size()) {
      isA_.resize(query.id_ + 1, kUnknown);
    }
    signed char& known = isA_[query.id_];
    if (known == kUnknown) {
      known = test(c) ? kYes : kNo;
    }
    return known == kYes;
  }
  unsigned callbacks() const { return callbacks_; }
  void setCallbacks(unsigned callbacks) { callbacks_ = callbacks; }
  // sizeof the class, known once a component of it has been added (0 before).
  std::size_t size() const { return size_; }
  void setSize(std::size_t size) { size_ = size; }
  bool hasReferences() const { return !references_.empty(); }
  void addReference(Reference reference) { references_.push_back(std::move(reference)); }
  // Where the Ref fields lie, worked out on the first call from c, a component of this type.
  const std::vector<ReferencePlace>& referencePlaces(const Component& c) const {
    if (places_.size() != references_.size()) {
      findPlaces(c);
    }
    return places_;
  }
  const std::vector<Operation>& operations() const { return operations_; }
  const Operation* findOperation(std::string_view name) const;
  const std::vector<Field>& fields() const { return fields_; }
  const Field* findField(std::string_view name) const;
  // Makes a component of this type on the object (for content); null for abstract types.
  Component* create(SceneObject& object) const { return create_ ? &create_(object) : nullptr; }

  void setName(std::string name) { name_ = std::move(name); }
  void addOperation(Operation op) { operations_.push_back(std::move(op)); }
  void addField(Field field) { fields_.push_back(std::move(field)); }
  void addRemapper(std::function<void(Component&, const CloneMap&)> remap) {
    remappers_.push_back(std::move(remap));
  }
  void setFactory(std::function<Component&(SceneObject&)> create) { create_ = std::move(create); }
  // A check that content loading runs once every field of the scene is set; it throws with a
  // message for the content author when the component cannot work as written.
  void setCheck(std::function<void(const Component&)> check) { check_ = std::move(check); }
  void check(const Component& c) const {
    if (check_) {
      check_(c);
    }
  }
  // Points a template copy's references at the copy's own parts.
  void remapReferences(Component& c, const CloneMap& map) const;

 private:
  std::string name_;
  std::vector<Operation> operations_;
  std::vector<Field> fields_;
  std::vector<std::function<void(Component&, const CloneMap&)>> remappers_;
  std::function<Component&(SceneObject&)> create_;
  std::function<void(const Component&)> check_;
  void findPlaces(const Component& c) const;
  std::vector<Reference> references_;
  mutable std::vector<ReferencePlace> places_;
  std::size_t id_;
  std::size_t size_ = 0;
  unsigned callbacks_ = kStep | kAfterStep | kGuiPass;
  static constexpr signed char kUnknown = -1;
  static constexpr signed char kNo = 0;
  static constexpr signed char kYes = 1;
  mutable std::vector<signed char> isA_;  // by the query type's id

  static std::size_t& nextId() {
    static std::size_t next = 0;
    return next;
  }
};

// Whether c is a T, for ComponentType::is.
template <class T>
bool componentIs(const Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

namespace field_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<const T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
concept IsWatched = requires {
  typename T::WatchedType;
};
// The value type of a field: that of a Watched field, or the field's own.
template <class T>
struct Unwatched {
  using type = T;
};
template <IsWatched T>
struct Unwatched<T> {
  using type = typename T::WatchedType;
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

Transform* transformOf(SceneObject* o);

template <class V>
void readValue(FieldReader& r, V& v);

// Deduced, so that SceneObject need only be complete where a field is instantiated.
template <class U, class O>
Ref<U> componentOn(O* o) {
  return o->template getComponent<U>();
}

template <class U>
void readRef(FieldReader& r, Ref<U>& v) {
  SceneObject* o = r.readObject();
  if (o == nullptr) {
    v = Ref<U>();
    // NOLINTNEXTLINE(bugprone-branch-clone): clang-tidy 14 takes discarded branches for clones
  } else if constexpr (std::is_same_v<U, SceneObject>) {
    v = Ref<U>(o);
  } else if constexpr (std::is_same_v<U, Transform>) {
    v = Ref<U>(transformOf(o));
  } else {
    Ref<U> found = componentOn<U>(o);
    if (!found) {
      r.fail("the object has no " + typeName<U>());
    }
    v = found;
  }
}

template <class V>
void readValue(FieldReader& r, V& v) {
  if constexpr (IsWatched<V>) {
    typename V::WatchedType value = v;
    readValue(r, value);
    v = value;
  } else if constexpr (IsRef<V>::value) {
    readRef(r, v);
  } else if constexpr (IsAsset<V>::value) {
    using U = typename V::element_type;
    std::shared_ptr<const Asset> a = r.readAsset();
    v = std::dynamic_pointer_cast<U>(a);
    if (a && !v) {
      r.fail("\"" + a->name() + "\" is not a " + typeName<std::remove_const_t<U>>());
    }
  } else if constexpr (IsVector<V>::value) {
    const std::size_t n = r.arraySize();
    V values(n);
    for (std::size_t i = 0; i < n; ++i) {
      r.enterElement(i);
      readValue(r, values[i]);
      r.leaveElement();
    }
    v = std::move(values);
  } else {
    r.read(v);
  }
}

// A class that knows what a use of it reads offers prefetchForUse(stage), called on a live
// object only: stage 0 asks for what a use reads, stage 1 for what those lines point at.
template <class U>
concept ReadsAheadForUse = requires(const U& u) {
  u.prefetchForUse(0);
};

template <class U>
void refAhead(const void* place, int hop) noexcept {
  // Complete wherever a field of it is described, so every instance reads ahead alike.
  static_assert(sizeof(U) > 0);  // NOLINT(bugprone-sizeof-expression): U must be complete
  const Ref<U>& ref = *static_cast<const Ref<U>*>(place);
  if (hop <= 1) {
    // The target may be gone: only its address is used.
    if (const void* target = ref.prefetchHandle()) {
      __builtin_prefetch(target);
    }
    return;
  }
  if constexpr (ReadsAheadForUse<U>) {
    if (const U* target = ref.tryGet()) {
      target->prefetchForUse(hop - 2);
    }
  }
}

template <class V>
void remapValue(const CloneMap& map, V& v) {
  if constexpr (IsRef<V>::value) {
    map.remap(v);
  } else if constexpr (IsVector<V>::value) {
    for (auto& e : v) {
      remapValue(map, e);
    }
  }
}

}  // namespace field_detail

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  ComponentTypeBuilder& name(std::string name) {
    type_.setName(std::move(name));
    return *this;
  }
  // A field content may set: plain values, vectors, colours, rectangles, references to
  // objects, transforms and components of the scene, assets, and arrays of these.
  template <class V>
  ComponentTypeBuilder& field(std::string name, V T::*member) {
    type_.addField({std::move(name), [member](Component& c, FieldReader& r) {
                      field_detail::readValue(r, static_cast<T&>(c).*member);
                    }});
    if constexpr (field_detail::IsRef<V>::value || field_detail::IsVector<V>::value) {
      type_.addRemapper([member](Component& c, const CloneMap& map) {
        field_detail::remapValue(map, static_cast<T&>(c).*member);
      });
    }
    if constexpr (field_detail::IsRef<V>::value) {
      addReference(member);
    }
    return *this;
  }
  // A Ref the class keeps for itself rather than one content sets (a component it found, say):
  // the step loop reads ahead through it as through a Ref field.
  template <class U>
  ComponentTypeBuilder& reference(Ref<U> T::*member) {
    addReference(member);
    return *this;
  }
  // An enumeration written by name in content, in the order of the enum's values.
  template <class E>
  requires std::is_enum_v<typename field_detail::Unwatched<E>::type> ComponentTypeBuilder& field(
      std::string name, E T::*member, std::vector<std::string_view> names) {
    using Enum = typename field_detail::Unwatched<E>::type;
    type_.addField(
        {std::move(name), [member, names = std::move(names)](Component& c, FieldReader& r) {
           static_cast<T&>(c).*member = static_cast<Enum>(r.readChoice(names));
         }});
    return *this;
  }
  // A field set through the component's own setter (for values with side effects).
  template <class V>
  ComponentTypeBuilder& property(std::string name, void (T::*setter)(V)) {
    type_.addField({std::move(name), [setter](Component& c, FieldReader& r) {
                      std::remove_cvref_t<V> value{};
                      field_detail::readValue(r, value);
                      (static_cast<T&>(c).*setter)(value);
                    }});
    return *this;
  }
  ComponentTypeBuilder& operation(std::string name, void (T::*fn)()) {
    type_.addOperation({std::move(name),
                        ComponentType::Action([fn](Component& c) { (static_cast<T&>(c).*fn)(); })});
    return *this;
  }
  ComponentTypeBuilder& operation(std::string name, void (T::*fn)(int)) {
    type_.addOperation({std::move(name), ComponentType::IntAction([fn](Component& c, int v) {
                          (static_cast<T&>(c).*fn)(v);
                        })});
    return *this;
  }
  ComponentTypeBuilder& operation(std::string name, void (T::*fn)(const std::string&)) {
    type_.addOperation(
        {std::move(name), ComponentType::StringAction([fn](Component& c, const std::string& v) {
           (static_cast<T&>(c).*fn)(v);
         })});
    return *this;
  }
  ComponentTypeBuilder& check(void (T::*fn)() const) {
    type_.setCheck([fn](const Component& c) { (static_cast<const T&>(c).*fn)(); });
    return *this;
  }
  ComponentType& type() { return type_; }

 private:
  template <class U>
  void addReference(Ref<U> T::*member) {
    type_.addReference({[member](const Component& c) -> const void* {
                          return &(static_cast<const T&>(c).*member);
                        },
                        &field_detail::refAhead<U>});
  }

  ComponentType& type_;
};

// The one ComponentType of class T, built on first use from T::describe when T has one.
template <class T>
ComponentType& componentTypeOf() {
  static ComponentType type = [] {
    ComponentType t(typeName(typeid(T)));
    if constexpr (requires(ComponentTypeBuilder<T> & b) { T::describe(b); }) {
      ComponentTypeBuilder<T> builder(t);
      T::describe(builder);
    }
    return t;
  }();
  return type;
}

}  // namespace engine
