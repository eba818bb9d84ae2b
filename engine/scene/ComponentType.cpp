/*
 * Looks up the named operations and fields a component class has described, finds where its
 * references lie, and applies its remappers to a copy.
 */
#include "engine/scene/ComponentType.h"

#include "engine/scene/SceneObject.h"

namespace engine {

const ComponentType::Operation* ComponentType::findOperation(std::string_view name) const {
  for (const Operation& op : operations_) {
    if (op.name == name) {
      return &op;
    }
  }
  return nullptr;
}

const ComponentType::Field* ComponentType::findField(std::string_view name) const {
  for (const Field& f : fields_) {
    if (f.name == name) {
      return &f;
    }
  }
  return nullptr;
}

// Turns each reference's address in c into a byte offset from the Component part. referencePlaces
// reuses the result for other components while the counts match, so c must be of this type.
void ComponentType::findPlaces(const Component& c) const {
  places_.clear();
  const auto* base = reinterpret_cast<const char*>(&c);
  for (const Reference& r : references_) {
    const auto* at = static_cast<const char*>(r.place(c));
    places_.push_back({static_cast<std::size_t>(at - base), r.ahead});
  }
}

void ComponentType::remapReferences(Component& c, const CloneMap& map) const {
  for (const auto& remap : remappers_) {
    remap(c, map);
  }
}

namespace field_detail {

Transform* transformOf(SceneObject* o) {
  return o ? &o->transform() : nullptr;
}

}  // namespace field_detail

}  // namespace engine
