#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/ContentError.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using nlohmann::json;
using Where = ContentError::Where;
using PathMap = std::map<std::string, SceneObject*, std::less<>>;

json readJson(const std::filesystem::path& file, const std::string& shown) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ContentError({shown}, "cannot be opened");
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    const std::size_t end = std::min<std::size_t>(e.byte, text.size());
    Where where{shown};
    where.line =
        1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
    std::string message = e.what();
    // The library prefixes its own error code; the position is already in the line number.
    if (const std::size_t colon = message.find(": "); colon != std::string::npos) {
      message = message.substr(colon + 2);
    }
    throw ContentError(where, "not valid JSON: " + message);
  } catch (const json::exception& e) {  // a number beyond what a double holds
    throw ContentError(Where{shown}, std::string("not valid JSON: ") + e.what());
  }
}

// A relative path inside the content folder, never leaving it.
std::filesystem::path contentPath(const std::filesystem::path& root, const std::string& relative,
                                  const Where& where) {
  const std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
  if (relative.empty() || p.is_absolute() || *p.begin() == "..") {
    throw ContentError(where, "\"" + relative + "\" is not a path inside the content folder");
  }
  return root / p;
}

// An object's name for messages and paths, whatever the "name" key holds.
std::string nameOf(const json& o, const std::string& otherwise) {
  auto it = o.find("name");
  return it != o.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

std::string typeOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

class Builder;

// Reads one field's JSON value into a component field.
class JsonFieldReader : public FieldReader {
 public:
  JsonFieldReader(Builder& builder, const json& value, Where where, const PathMap& paths)
      : builder_(builder), where_(std::move(where)), paths_(paths) {
    stack_.push_back(&value);
  }

  void read(bool& out) override { out = expect(cur().is_boolean(), "a boolean").get<bool>(); }
  void read(int& out) override {
    const json& v = expect(cur().is_number_integer(), "a whole number");
    const auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) {
      fail("the number " + std::to_string(n) + " does not fit in 32 bits");
    }
    out = static_cast<int>(n);
  }
  void read(float& out) override { out = expect(cur().is_number(), "a number").get<float>(); }
  void read(std::string& out) override {
    out = expect(cur().is_string(), "a string").get<std::string>();
  }
  void read(Vector2& out) override {
    const auto v = numbers(2, 2);
    out = {v[0], v[1]};
  }
  void read(Vector3& out) override {
    const auto v = numbers(3, 3);
    out = {v[0], v[1], v[2]};
  }
  void read(Quaternion& out) override {
    const auto v = numbers(3, 3);
    out = Quaternion::fromEuler({v[0], v[1], v[2]});
  }
  void read(Color& out) override {
    const auto v = numbers(3, 4);
    out = Color(v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f);
  }
  void read(Rect& out) override {
    const auto v = numbers(4, 4);
    out = Rect{v[0], v[1], v[2], v[3]};
  }
  int readChoice(const std::vector<std::string_view>& names) override {
    const std::string name = expect(cur().is_string(), "a name").get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        return static_cast<int>(i);
      }
    }
    std::string known;
    for (std::string_view n : names) {
      known += (known.empty() ? "" : ", ") + std::string(n);
    }
    throw ContentError(where_, "\"" + name + "\" is not one of " + known);
  }
  SceneObject* readObject() override;
  std::shared_ptr<const Asset> readAsset() override;
  std::size_t arraySize() override { return expect(cur().is_array(), "an array").size(); }
  void enterElement(std::size_t index) override { stack_.push_back(&cur().at(index)); }
  void leaveElement() override { stack_.pop_back(); }
  [[noreturn]] void fail(const std::string& message) override {
    throw ContentError(where_, message);
  }

 private:
  const json& cur() const { return *stack_.back(); }
  const json& expect(bool ok, const std::string& what) {
    if (!ok) {
      fail("expected " + what + ", found " + typeOf(cur()));
    }
    return cur();
  }
  std::vector<float> numbers(std::size_t min, std::size_t max) {
    const json& v = cur();
    const std::string what = min == max ? "an array of " + std::to_string(min) + " numbers"
                                        : "an array of " + std::to_string(min) + " to " +
                                              std::to_string(max) + " numbers";
    if (!v.is_array() || v.size() < min || v.size() > max) {
      fail("expected " + what + ", found " + typeOf(v));
    }
    std::vector<float> out;
    for (const json& e : v) {
      if (!e.is_number()) {
        fail("expected " + what + ", found " + typeOf(e) + " in it");
      }
      out.push_back(e.get<float>());
    }
    return out;
  }

  Builder& builder_;
  Where where_;
  const PathMap& paths_;
  std::vector<const json*> stack_;
};

// Builds one scene's objects into a world in two passes: objects and components first, then
// fields, so that references may point anywhere in the scene.
class Builder {
 public:
  Builder(World& world, const std::filesystem::path& root, AssetLibrary& assets,
          const std::map<std::string, json>& templates)
      : world_(world), root_(root), assets_(assets), templates_(templates) {}

  void buildScene(const json& scene, const std::string& file) {
    const Where where{file};
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
      throw ContentError(where, "a scene needs an \"objects\" array");
    }
    for (const auto& [key, value] : scene.items()) {
      if (key != "objects") {
        throw ContentError(where, "unknown key \"" + key + "\" in a scene");
      }
    }
    PathMap& paths = maps_.emplace_back();
    for (const json& o : scene["objects"]) {
      buildObject(o, nullptr, "", file, paths, paths);
    }
    applyFields();
  }

  // Builds one template on its own, to check it.
  void buildTemplate(const std::string& name) {
    templateRoot(name, {templateFile(name)});
    applyFields();
  }

  // The root of a template's objects, built once per scene under a hidden inactive holder.
  SceneObject& templateRoot(const std::string& name, const Where& where) {
    if (auto it = templateRoots_.find(name); it != templateRoots_.end()) {
      return *it->second;
    }
    auto t = templates_.find(name);
    if (t == templates_.end()) {
      throw ContentError(where, "no template is named \"" + name + "\"");
    }
    if (holder_ == nullptr) {
      holder_ = &world_.createObject("Templates");
      holder_->setActive(false);
    }
    PathMap& paths = maps_.emplace_back();
    SceneObject& root = buildObject(t->second, holder_, "", templateFile(name), paths, paths);
    templateRoots_[name] = &root;
    return root;
  }

  SceneObject* resolvePath(const std::string& path, const PathMap& paths, const Where& where) {
    auto it = paths.find(path);
    if (it == paths.end()) {
      throw ContentError(where, "no object at \"" + path + "\"");
    }
    return it->second;
  }

  std::shared_ptr<const Asset> asset(const std::string& name, const Where& where) {
    try {
      return assets_.get(name);
    } catch (const ContentError& e) {
      throw ContentError(where,
                         e.message() + (e.where().file.empty() ? "" : " (" + e.where().file + ")"));
    }
  }

 private:
  static std::string templateFile(const std::string& name) { return "templates/" + name + ".json"; }

  // `paths` receives this object's path; `fieldPaths` is where its components' references
  // resolve (the scene's, or a template instance's own).
  SceneObject& buildObject(const json& o, SceneObject* parent, const std::string& parentPath,
                           const std::string& file, PathMap& paths, const PathMap& fieldPaths) {
    Where where{file, 0, parentPath + "/?"};
    if (!o.is_object()) {
      throw ContentError(where, "an object must be a JSON object, found " + typeOf(o));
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
    SceneObject* made = nullptr;
    std::string path;
    if (o.contains("template")) {
      const json& t = o["template"];
      if (!t.is_string()) {
        throw ContentError(where, "\"template\" names a template, found " + typeOf(t));
      }
      const std::string name = t.get<std::string>();
      auto found = templates_.find(name);
      if (found == templates_.end()) {
        throw ContentError(where, "no template is named \"" + name + "\"");
      }
      // The instance's own components resolve references within the instance.
      PathMap& own = maps_.emplace_back();
      // A template that holds an instance of itself would never finish.
      if (std::find(placing_.begin(), placing_.end(), name) != placing_.end()) {
        throw ContentError(where, "the template \"" + name + "\" holds a copy of itself");
      }
      placing_.push_back(name);
      made = &buildObject(found->second, parent, "", templateFile(name), own, own);
      placing_.pop_back();
      if (o.contains("name")) {
        made->setName(stringOf(o["name"], where, "name"));
      }
      path = parentPath + "/" + made->name();
      where.objectPath = path;
      paths[path] = made;
      // The instance's parts are reachable from the scene under the instance's path.
      const std::string ownRoot = "/" + nameOf(found->second, "");
      for (const auto& [p, object] : own) {
        if (p.rfind(ownRoot, 0) == 0 && p.size() > ownRoot.size()) {
          paths[path + p.substr(ownRoot.size())] = object;
        }
      }
      applyObjectKeys(o, *made, where, /*isInstance=*/true);
      if (o.contains("override")) {
        applyOverrides(o["override"], *made, where, fieldPaths);
      }
    } else {
      if (!o.contains("name") || !o["name"].is_string()) {
        throw ContentError(where, "an object needs a \"name\" string");
      }
      const std::string name = o["name"].get<std::string>();
      path = parentPath + "/" + name;
      where.objectPath = path;
      made = &world_.createObject(name);
      if (parent != nullptr) {
        made->transform().setParent(&parent->transform(), false);
      }
      if (!paths.count(path)) {
        paths[path] = made;  // the first of same-named siblings answers the path
      }
      applyObjectKeys(o, *made, where, false);
      if (o.contains("components")) {
        const json& list = o["components"];
        if (!list.is_array()) {
          throw ContentError(where, "\"components\" must be an array, found " + typeOf(list));
        }
        for (const json& c : list) {
          addComponent(c, *made, where, fieldPaths);
        }
      }
    }
    if (o.contains("children")) {
      const json& list = o["children"];
      if (!list.is_array()) {
        throw ContentError(where, "\"children\" must be an array, found " + typeOf(list));
      }
      for (const json& child : list) {
        buildObject(child, made, path, file, paths, fieldPaths);
      }
    }
    return *made;
  }

  static std::string stringOf(const json& v, const Where& where, const char* key) {
    if (!v.is_string()) {
      throw ContentError(where,
                         std::string("\"") + key + "\" must be a string, found " + typeOf(v));
    }
    return v.get<std::string>();
  }

  void applyObjectKeys(const json& o, SceneObject& made, const Where& where, bool isInstance) {
    if (o.contains("tag")) {
      made.setTag(stringOf(o["tag"], where, "tag"));
    }
    if (o.contains("layer")) {
      const json& l = o["layer"];
      if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31) {
        throw ContentError(where, "\"layer\" must be a whole number from 0 to 31");
      }
      made.setLayer(l.get<int>());
    }
    if (o.contains("active")) {
      if (!o["active"].is_boolean()) {
        throw ContentError(where, "\"active\" must be true or false, found " + typeOf(o["active"]));
      }
      made.setActive(o["active"].get<bool>());
    }
    if (isInstance && o.contains("components")) {
      throw ContentError(where, "a template instance changes components through \"override\"");
    }
    if (o.contains("transform")) {
      const json& t = o["transform"];
      if (!t.is_object()) {
        throw ContentError(where, "\"transform\" must be an object, found " + typeOf(t));
      }
      Transform& tr = made.transform();
      for (const auto& [key, value] : t.items()) {
        Where w = where;
        w.component = "transform";
        w.field = key;
        static const PathMap kNoPaths;
        JsonFieldReader reader(*this, value, w, kNoPaths);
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

  void addComponent(const json& c, SceneObject& on, const Where& objectWhere,
                    const PathMap& fieldPaths) {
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
    pending_.push_back({made, &c, where, &fieldPaths});
  }

  void applyOverrides(const json& overrides, SceneObject& on, const Where& where,
                      const PathMap& fieldPaths) {
    if (!overrides.is_object()) {
      throw ContentError(where, "\"override\" must map component types to fields");
    }
    for (const auto& [typeName, fields] : overrides.items()) {
      Where w = where;
      w.component = typeName;
      Component* target = nullptr;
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

  void applyFields() {
    // Field references may build templates, which add more components to set.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const Pending p = pending_[i];
      const ComponentType& type = p.component->type();
      for (const auto& [key, value] : p.fields->items()) {
        if (key == "type") {
          continue;
        }
        Where where = p.where;
        where.field = key;
        if (const ComponentType::Field* field = type.findField(key)) {
          JsonFieldReader reader(*this, value, where, *p.paths);
          field->read(*p.component, reader);
        } else if (key == "enabled" && dynamic_cast<Behaviour*>(p.component)) {
          if (!value.is_boolean()) {
            throw ContentError(where, "expected a boolean, found " + typeOf(value));
          }
          static_cast<Behaviour*>(p.component)->setEnabled(value.get<bool>());
        } else {
          throw ContentError(where, "unknown field");
        }
      }
    }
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

  struct Pending {
    Component* component;
    const json* fields;
    Where where;
    const PathMap* paths;
  };

  World& world_;
  std::filesystem::path root_;
  AssetLibrary& assets_;
  const std::map<std::string, json>& templates_;
  std::deque<PathMap> maps_;  // stable addresses: pending entries point into it
  std::vector<Pending> pending_;
  std::map<std::string, SceneObject*> templateRoots_;
  SceneObject* holder_ = nullptr;
  std::vector<std::string> placing_;  // templates being placed, outermost first
};

SceneObject* JsonFieldReader::readObject() {
  const json& v = cur();
  if (v.is_null()) {
    return nullptr;
  }
  if (v.is_object() && v.size() == 1 && v.contains("template") && v["template"].is_string()) {
    return &builder_.templateRoot(v["template"].get<std::string>(), where_);
  }
  if (!v.is_string() || v.get<std::string>().rfind('/', 0) != 0) {
    fail(
        "expected an object path such as \"/Player/CameraPivot\", a {\"template\": NAME} or null, "
        "found " +
        typeOf(v));
  }
  return builder_.resolvePath(v.get<std::string>(), paths_, where_);
}

std::shared_ptr<const Asset> JsonFieldReader::readAsset() {
  const json& v = cur();
  if (v.is_null()) {
    return nullptr;
  }
  if (!v.is_string()) {
    fail("expected an asset name, found " + typeOf(v));
  }
  return builder_.asset(v.get<std::string>(), where_);
}

}  // namespace

Content ContentLoader::load(const std::filesystem::path& root,
                            const std::vector<std::filesystem::path>& generatedRoots) {
  Content content;
  content.assets = std::make_shared<AssetLibrary>(root, generatedRoots);

  auto templates = std::make_shared<std::map<std::string, json>>();
  std::error_code ec;
  const auto templateDir = root / "templates";
  if (std::filesystem::is_directory(templateDir, ec)) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(templateDir)) {
      if (e.is_regular_file() && e.path().extension() == ".json") {
        files.push_back(e.path());
      }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      const std::string shown = "templates/" + f.filename().string();
      json t = readJson(f, shown);
      if (!t.is_object() || !t.contains("name")) {
        throw ContentError({shown}, "a template holds one object with a \"name\"");
      }
      (*templates)[f.stem().string()] = std::move(t);
    }
  }

  const json build = readJson(root / "build.json", "build.json");
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
    throw ContentError({"build.json"}, "needs a \"scenes\" array");
  }
  struct SceneFile {
    std::string name;
    std::string file;
    std::shared_ptr<const json> scene;
  };
  std::map<int, SceneFile> byIndex;
  std::set<std::string> names;
  for (const json& entry : build["scenes"]) {
    Where where{"build.json"};
    if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
        !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
        !entry["file"].is_string()) {
      throw ContentError(where, "each scene needs an integer \"index\", a \"name\" and a \"file\"");
    }
    const int index = entry["index"].get<int>();
    const std::string name = entry["name"].get<std::string>();
    where.objectPath = "scene " + std::to_string(index);
    if (byIndex.count(index)) {
      throw ContentError(where, "duplicate build index " + std::to_string(index));
    }
    if (!names.insert(name).second) {
      throw ContentError(where, "duplicate scene name \"" + name + "\"");
    }
    const std::string file = entry["file"].get<std::string>();
    const auto path = contentPath(root, file, where);
    byIndex[index] = {name, file, std::make_shared<const json>(readJson(path, file))};
  }
  int expected = 0;
  for (const auto& [index, scene] : byIndex) {
    if (index != expected) {
      throw ContentError({"build.json"}, "build index " + std::to_string(expected) +
                                             " is missing; indices run from 0 without gaps");
    }
    ++expected;
  }

  std::shared_ptr<AssetLibrary> assets = content.assets;
  for (const auto& [index, scene] : byIndex) {
    auto builder = [root, assets, templates, scene](World& w) {
      Builder(w, root, *assets, *templates).buildScene(*scene.scene, scene.file);
    };
    // A scratch build shows every error now rather than in the middle of play.
    {
      World scratch;
      World::BuildScope building(scratch);
      builder(scratch);
    }
    content.buildList.add(scene.name, builder);
  }
  // Templates that no scene uses are checked too.
  for (const auto& [name, t] : *templates) {
    World scratch;
    World::BuildScope building(scratch);
    Builder(scratch, root, *assets, *templates).buildTemplate(name);
  }
  content.assets->loadAll();
  return content;
}

}  // namespace engine
