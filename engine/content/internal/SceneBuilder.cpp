/*
 * Turns the JSON of scenes and templates into live objects of a World, in two passes and a final
 * check. The first pass walks the object tree, creates objects and components, notes object paths
 * in a map and queues the components' JSON in pending_. readFields then works through the queue,
 * so a field may refer to an object that comes later in the file; a field that names a template
 * builds it on demand, which can lengthen the queue. checkComponents comes last. The queue holds
 * pointers into the JSON, which must therefore outlive these steps.
 */
#include "engine/content/internal/SceneBuilder.h"

#include <algorithm>
#include <set>

#include "engine/assets/internal/AssetFiles.h"
#include "engine/render/Model.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using nlohmann::json;

// An object's name for messages and paths, whatever the "name" key holds.
std::string nameOf(const json& o, const std::string& otherwise) {
  auto it = o.find("name");
  return it != o.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

// Deeper than any scene, template or model needs: the walks of an object tree (activation,
// copying, destruction) go down one call per level.
constexpr int kMaxDepth = 100;

// Throws when a new child of `parent` would lie deeper than kMaxDepth.
void checkDepth(const SceneObject* parent, const ContentError::Where& where) {
  // A root object is level 1 and each ancestor adds one: a parent at the end of a chain of 99
  // objects gives 100 and passes, one at the end of a chain of 100 gives 101 and throws. The
  // holder of referenced templates counts as a level too.
  int depth = 1;
  for (const Transform* t = parent ? &parent->transform() : nullptr; t != nullptr;
       t = t->parent().tryGet()) {
    if (++depth > kMaxDepth) {
      throw ContentError(where, "objects are nested more than " + std::to_string(kMaxDepth) +
                                    " deep (with templates and models placed in them)");
    }
  }
}

std::string stringOf(const json& v, const ContentError::Where& where, const char* key) {
  if (!v.is_string()) {
    throw ContentError(where, std::string("\"") + key + "\" must be a string, found " +
                                  JsonFieldReader::typeOf(v));
  }
  return v.get<std::string>();
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, AssetLibrary& assets, const TemplateLibrary& templates)
    : world_(world), assets_(assets), templates_(templates) {}

void SceneBuilder::buildScene(const json& scene, const std::string& file) {
  const Where where{file};
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    throw ContentError(where, "a scene needs an \"objects\" array");
  }
  for (const auto& [key, value] : scene.items()) {
    if (key != "objects") {
      throw ContentError(where, "unknown key \"" + key + "\" in a scene");
    }
  }
  // Queued components keep the address of this map, so it must stay put while placeInstance and
  // templateRoot add further maps to maps_.
  ObjectPaths& paths = maps_.emplace_back();
  for (const json& o : scene["objects"]) {
    buildObject(o, nullptr, "", file, paths, paths);
  }
  readFields();
  checkComponents();
}

void SceneBuilder::buildTemplate(const std::string& name) {
  templateRoot(name, {TemplateLibrary::fileOf(name)});
  readFields();
  checkComponents();
}

void SceneBuilder::tryOut(const std::function<void(World&)>& build) {
  World scratch;
  // Declared after the world, so the scope ends before the world is destroyed. What was built goes
  // with it; an exception from build passes on to the caller.
  World::BuildScope building(scratch);
  build(scratch);
}

SceneObject& SceneBuilder::templateRoot(const std::string& name, const Where& where) {
  if (auto it = templateRoots_.find(name); it != templateRoots_.end()) {
    return *it->second;
  }
  const json* t = templates_.find(name);
  if (t == nullptr) {
    throw ContentError(where, "no template is named \"" + name + "\"");
  }
  if (holder_ == nullptr) {
    holder_ = &world_.createObject("Templates");
    holder_->setActive(false);
  }
  ObjectPaths& paths = maps_.emplace_back();
  SceneObject& root = buildObject(*t, holder_, "", TemplateLibrary::fileOf(name), paths, paths);
  // Fields are read later, in readFields, so a template whose field names the template itself
  // finds this entry and is not built again without end.
  templateRoots_[name] = &root;
  return root;
}

SceneObject& SceneBuilder::buildObject(const json& o, SceneObject* parent,
                                       const std::string& parentPath, const std::string& file,
                                       ObjectPaths& paths, const ObjectPaths& fieldPaths) {
  // The name is not known yet, so messages show "/?" until createObject or placeInstance sets the
  // real path through its reference to this object.
  Where where{file, 0, parentPath + "/?"};
  if (!o.is_object()) {
    throw ContentError(where,
                       "an object must be a JSON object, found " + JsonFieldReader::typeOf(o));
  }
  static const std::set<std::string> kObjectKeys = {"name",     "tag",       "layer",
                                                    "active",   "transform", "components",
                                                    "children", "template",  "override"};
  for (const auto& [key, value] : o.items()) {
    if (!kObjectKeys.count(key)) {
      where.objectPath = parentPath + "/" + nameOf(o, "?");
      throw ContentError(where, "unknown key \"" + key + "\" in an object");
    }
  }
  SceneObject& made = o.contains("template")
                          ? placeInstance(o, parent, parentPath, where, paths, fieldPaths)
                          : createObject(o, parent, parentPath, where, paths, fieldPaths);
  // Must run after the object is made and before its children: those may name nodes of the model,
  // and createObject finds them through what is recorded here.
  expandModel(o, made, where, paths);
  if (o.contains("children")) {
    const json& list = o["children"];
    if (!list.is_array()) {
      throw ContentError(where,
                         "\"children\" must be an array, found " + JsonFieldReader::typeOf(list));
    }
    const std::string path = where.objectPath;
    // For an instance these are the children listed beside "template", so they belong to the outer
    // file and its map, not to the template's.
    for (const json& child : list) {
      buildObject(child, &made, path, file, paths, fieldPaths);
    }
  }
  return made;
}

SceneObject& SceneBuilder::createObject(const json& o, SceneObject* parent,
                                        const std::string& parentPath, Where& where,
                                        ObjectPaths& paths, const ObjectPaths& fieldPaths) {
  if (!o.contains("name") || !o["name"].is_string()) {
    throw ContentError(where, "an object needs a \"name\" string");
  }
  const std::string name = o["name"].get<std::string>();
  const std::string path = parentPath + "/" + name;
  where.objectPath = path;
  checkDepth(parent, where);
  // When a node is found, this entry's keys and components go onto it and it keeps its place in
  // the model; null means an ordinary new child.
  SceneObject* node = modelNode(parent, name);
  SceneObject& made = node ? *node : world_.createObject(name);
  if (parent != nullptr && !node) {
    made.transform().setParent(&parent->transform(), false);
  }
  // A model node found further down also gets the short path as written: "Hand" listed straight
  // under "/Hero" answers "/Hero/Hand" besides the path expandModel gave it.
  if (!paths.count(path)) {
    paths[path] = &made;  // the first of same-named siblings answers the path
  }
  applyObjectKeys(o, made, where, false);
  if (o.contains("components")) {
    const json& list = o["components"];
    if (!list.is_array()) {
      throw ContentError(where,
                         "\"components\" must be an array, found " + JsonFieldReader::typeOf(list));
    }
    for (const json& c : list) {
      addComponent(c, made, where, fieldPaths);
    }
  }
  return made;
}

SceneObject* SceneBuilder::modelNode(SceneObject* parent, const std::string& name) const {
  // A child of that name first, else the first of that name further down the model. Only the
  // model's own nodes are walked: the parent's other children (a herd beside it) cost nothing.
  const auto below = [&](const SceneObject* o) {
    const auto it = modelChildren_.find(o);
    return it == modelChildren_.end() ? nullptr : &it->second;
  };
  const std::vector<SceneObject*>* first = parent != nullptr ? below(parent) : nullptr;
  if (first == nullptr) {
    return nullptr;
  }
  std::vector<SceneObject*> level = *first;
  // Goes level by level, so a nearer node wins over a deeper one of the same name. Nodes are not
  // marked as taken: two entries with one name under the same parent reach the same node.
  while (!level.empty()) {
    std::vector<SceneObject*> next;
    for (SceneObject* o : level) {
      if (o->name() == name) {
        return o;
      }
      if (const std::vector<SceneObject*>* children = below(o)) {
        next.insert(next.end(), children->begin(), children->end());
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

void SceneBuilder::expandModel(const json& o, SceneObject& made, const Where& where,
                               ObjectPaths& paths) {
  if (!o.contains("components") || !o["components"].is_array()) {
    return;
  }
  for (const json& c : o["components"]) {
    if (!c.is_object() || !c.contains("type") || c["type"] != "MeshRenderer" ||
        !c.contains("model") || !c["model"].is_string() ||
        !assets_.has(c["model"].get<std::string>())) {
      continue;  // the field pass reports what is wrong
    }
    std::shared_ptr<const Model> model;
    try {
      model = std::dynamic_pointer_cast<const Model>(assets_.get(c["model"].get<std::string>()));
    } catch (const ContentError&) {
      continue;  // the field pass names the field and the file
    }
    if (!model) {
      continue;
    }
    // A renderer drawn beside its skeleton grows the nodes under the object its "rootBone"
    // names, when that one is built already (an ancestor); else under its own object.
    SceneObject* root = &made;
    std::string rootPath = where.objectPath;
    if (c.contains("rootBone") && c["rootBone"].is_string()) {
      if (auto it = paths.find(c["rootBone"].get<std::string>()); it != paths.end()) {
        root = it->second;
        rootPath = it->first;
      }
    }
    std::vector<SceneObject*> nodes;
    for (std::size_t i = 0; i < model->nodes().size(); ++i) {
      const Model::Node& n = model->nodes()[i];
      SceneObject& node = world_.createObject(n.name);
      // The index points into the nodes made so far, so a model must list a parent before its
      // children. A negative index marks a top node, which hangs from root.
      SceneObject& parent = n.parent < 0 ? *root : *nodes[static_cast<std::size_t>(n.parent)];
      checkDepth(&parent, where);
      node.transform().setParent(&parent.transform(), false);
      node.transform().setLocalPosition(n.position);
      node.transform().setLocalRotation(n.rotation);
      node.transform().setLocalScale(n.scale);
      // Only nodes made here are recorded, which lets modelNode tell them from ordinary children.
      // The key is the actual parent, so with a "rootBone" the top nodes are found under that
      // object, not under the renderer's.
      modelChildren_[&parent].push_back(&node);
      nodes.push_back(&node);
      const std::string path = rootPath + "/" + model->nodePath(i);
      if (!paths.count(path)) {
        paths[path] = &node;
      }
    }
  }
}

SceneObject& SceneBuilder::placeInstance(const json& o, SceneObject* parent,
                                         const std::string& parentPath, Where& where,
                                         ObjectPaths& paths, const ObjectPaths& fieldPaths) {
  const json& t = o["template"];
  if (!t.is_string()) {
    throw ContentError(where, "\"template\" names a template, found " + JsonFieldReader::typeOf(t));
  }
  const std::string name = t.get<std::string>();
  const json* found = templates_.find(name);
  if (found == nullptr) {
    throw ContentError(where, "no template is named \"" + name + "\"");
  }
  // The instance's own components resolve references within the instance.
  ObjectPaths& own = maps_.emplace_back();
  // A template that holds an instance of itself would never finish.
  if (std::find(placing_.begin(), placing_.end(), name) != placing_.end()) {
    throw ContentError(where, "the template \"" + name + "\" holds a copy of itself");
  }
  // Holds the templates being placed, outermost first. If A holds B and B holds A, the list is A,
  // B when A comes up again, and the check above throws. The name comes off afterwards, so one
  // template can be placed twice side by side.
  placing_.push_back(name);
  // The empty parent path and separate map make the template's references start at its own root,
  // wherever the instance stands.
  SceneObject& made = buildObject(*found, parent, "", TemplateLibrary::fileOf(name), own, own);
  placing_.pop_back();
  // Renamed only after the build, so paths inside the template keep the name from its own file.
  if (o.contains("name")) {
    made.setName(stringOf(o["name"], where, "name"));
  }
  const std::string path = parentPath + "/" + made.name();
  where.objectPath = path;
  paths[path] = &made;
  // The instance's parts are reachable from the scene under the instance's path.
  const std::string ownRoot = "/" + nameOf(*found, "");
  // With a template root "Arrow" placed under "/Player" as "Bolt", "/Arrow/Tip" loses its first 6
  // characters and becomes "/Player/Bolt/Tip". The root itself fails the length test, having been
  // entered above.
  for (const auto& [p, object] : own) {
    if (p.rfind(ownRoot, 0) == 0 && p.size() > ownRoot.size()) {
      paths[path + p.substr(ownRoot.size())] = object;
    }
  }
  // The template's own keys were applied inside buildObject, so the instance's win. What is left
  // out keeps the template's value: a transform with only "position" leaves rotation and scale
  // alone.
  applyObjectKeys(o, made, where, /*isInstance=*/true);
  if (o.contains("override")) {
    // Queued behind the template's own fields for the same component, so readFields sets the
    // override's value last. References in an override are looked up in the outer map, not the
    // instance's.
    addOverrides(o["override"], made, where, fieldPaths);
  }
  return made;
}

void SceneBuilder::applyObjectKeys(const json& o, SceneObject& made, const Where& where,
                                   bool isInstance) {
  if (o.contains("tag")) {
    made.setTag(stringOf(o["tag"], where, "tag"));
  }
  if (o.contains("layer")) {
    const std::optional<long long> layer = AssetFiles::toWhole(o["layer"], 0, 31);
    if (!layer) {
      throw ContentError(where, "\"layer\" must be a whole number from 0 to 31");
    }
    made.setLayer(static_cast<int>(*layer));
  }
  if (o.contains("active")) {
    if (!o["active"].is_boolean()) {
      throw ContentError(
          where, "\"active\" must be true or false, found " + JsonFieldReader::typeOf(o["active"]));
    }
    made.setActive(o["active"].get<bool>());
  }
  if (isInstance && o.contains("components")) {
    throw ContentError(where, "a template instance changes components through \"override\"");
  }
  if (o.contains("transform")) {
    const json& t = o["transform"];
    if (!t.is_object()) {
      throw ContentError(where,
                         "\"transform\" must be an object, found " + JsonFieldReader::typeOf(t));
    }
    Transform& tr = made.transform();
    for (const auto& [key, value] : t.items()) {
      Where w = where;
      w.component = "transform";
      w.field = key;
      static const ObjectPaths kNoPaths;
      JsonFieldReader reader(value, w, kNoPaths, *this, assets_);
      if (key == "position") {
        Vector3 p;
        reader.read(p);
        tr.setLocalPosition(p);
      } else if (key == "rotation") {
        Quaternion q;
        reader.read(q);
        tr.setLocalRotation(q);
      } else if (key == "scale") {
        Vector3 s;
        reader.read(s);
        tr.setLocalScale(s);
      } else {
        throw ContentError(w, "unknown transform key (position, rotation, scale)");
      }
    }
  }
}

void SceneBuilder::addComponent(const json& c, SceneObject& on, const Where& objectWhere,
                                const ObjectPaths& fieldPaths) {
  Where where = objectWhere;
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
    throw ContentError(where, "a component needs a \"type\" string");
  }
  where.component = c["type"].get<std::string>();
  const ComponentType* type = ComponentRegistry::global().find(where.component);
  if (type == nullptr) {
    throw ContentError(where, "unknown component type");
  }
  Component* made = type->create(on);
  if (made == nullptr) {
    throw ContentError(where, "this component type cannot be created from content");
  }
  // The entry carries its own place and map, so a fault found later still names this object and a
  // path resolves in the file that wrote it.
  pending_.push_back({made, &c, where, &fieldPaths});
}

void SceneBuilder::addOverrides(const json& overrides, SceneObject& on, const Where& where,
                                const ObjectPaths& fieldPaths) {
  if (!overrides.is_object()) {
    throw ContentError(where, "\"override\" must map component types to fields");
  }
  for (const auto& [typeName, fields] : overrides.items()) {
    Where w = where;
    w.component = typeName;
    Component* target = nullptr;
    // Takes the first component of that type; a second one of the same type on the object cannot
    // be reached by an override.
    for (const auto& c : on.components()) {
      if (c->typeName() == typeName) {
        target = c.get();
        break;
      }
    }
    if (target == nullptr) {
      throw ContentError(w, "the template's object has no such component");
    }
    if (!fields.is_object()) {
      throw ContentError(w, "an override must be an object of fields");
    }
    pending_.push_back({target, &fields, w, &fieldPaths});
  }
}

void SceneBuilder::readFields() {
  // Field references may build templates, which add more components to set.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // A copy, because reading a field may call templateRoot, which can add to pending_ and move
    // its entries. The loop reads the size anew on each turn, so the added entries get their
    // fields too.
    const Pending p = pending_[i];
    const ComponentType& type = p.component->type();
    for (const auto& [key, value] : p.fields->items()) {
      if (key == "type") {
        continue;
      }
      Where where = p.where;
      where.field = key;
      // Registered fields go first; "enabled" gets the special treatment below only when the type
      // registers no field of that name.
      if (const ComponentType::Field* field = type.findField(key)) {
        JsonFieldReader reader(value, where, *p.paths, *this, assets_);
        field->read(*p.component, reader);
      } else if (key == "enabled" && dynamic_cast<Behaviour*>(p.component)) {
        if (!value.is_boolean()) {
          throw ContentError(where, "expected a boolean, found " + JsonFieldReader::typeOf(value));
        }
        static_cast<Behaviour*>(p.component)->setEnabled(value.get<bool>());
      } else {
        throw ContentError(where, "unknown field");
      }
    }
  }
}

void SceneBuilder::checkComponents() {
  // Runs once the last field is set, so a check sees overridden values. A component with an
  // override is queued twice and checked twice; a failure names its first entry, the one from the
  // template.
  for (const Pending& p : pending_) {
    try {
      p.component->type().check(*p.component);
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& e) {
      throw ContentError(p.where, e.what());
    }
  }
}

}  // namespace engine
