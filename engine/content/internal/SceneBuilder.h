#pragma once

#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentError.h"
#include "engine/content/internal/JsonFieldReader.h"
#include "engine/content/internal/TemplateLibrary.h"

namespace engine {

class Component;
class SceneObject;
class World;

// Builds content objects into a world in two passes, so that a reference may point at any
// object of its scene or template:
//   1. objects: each plain object with its transform and its components (fields still
//      unread), each placed template instance from its template, and the children of both
//      (buildObject); a step that adds objects of its own belongs there, so that templates
//      built late for a field get it too and references can find what it adds;
//   2. fields: every component's fields and every instance's overrides are read, then each
//      component checks itself.
// A template that a field names is built once per world, under a hidden inactive holder. The
// object format is shown in ContentLoader.h.
class SceneBuilder : private JsonFieldReader::Templates {
 public:
  SceneBuilder(World& world, AssetLibrary& assets, const TemplateLibrary& templates);

  // A scene file's {"objects": [OBJECT, ...]}; `file` names it in messages.
  void buildScene(const nlohmann::json& scene, const std::string& file);
  // One template on its own, to check it.
  void buildTemplate(const std::string& name);

  // Runs `build` in a scratch world the way a scene load runs it (on-load hooks wait until the
  // whole tree exists), so that its content errors show now rather than in play.
  static void tryOut(const std::function<void(World&)>& build);

 private:
  using Where = ContentError::Where;
  using ObjectPaths = JsonFieldReader::ObjectPaths;

  // A component whose fields the second pass reads.
  struct Pending {
    Component* component;
    const nlohmann::json* fields;
    Where where;
    const ObjectPaths* paths;  // where its references resolve
  };

  SceneObject& templateRoot(const std::string& name, const Where& where) override;

  // First pass. `paths` receives the object's path; `fieldPaths` is where its components'
  // references resolve (the scene's, or a template instance's own).
  SceneObject& buildObject(const nlohmann::json& o, SceneObject* parent,
                           const std::string& parentPath, const std::string& file,
                           ObjectPaths& paths, const ObjectPaths& fieldPaths);
  // A plain object, or an instance of a template; `where` leaves with the object's path.
  SceneObject& createObject(const nlohmann::json& o, SceneObject* parent,
                            const std::string& parentPath, Where& where, ObjectPaths& paths,
                            const ObjectPaths& fieldPaths);
  SceneObject& placeInstance(const nlohmann::json& o, SceneObject* parent,
                             const std::string& parentPath, Where& where, ObjectPaths& paths,
                             const ObjectPaths& fieldPaths);
  void applyObjectKeys(const nlohmann::json& o, SceneObject& made, const Where& where,
                       bool isInstance);
  // The node tree of a model that the object's MeshRenderer names (a glTF model) becomes child
  // objects, before the declared children; a declared plain object named like a node of it
  // (a bone) is that node, so what the scene declares under it attaches there. A renderer
  // whose "rootBone" names an object built before it grows the tree under that object.
  void expandModel(const nlohmann::json& o, SceneObject& made, const Where& where,
                   ObjectPaths& paths);
  SceneObject* modelNode(SceneObject* parent, const std::string& name) const;
  void addComponent(const nlohmann::json& c, SceneObject& on, const Where& objectWhere,
                    const ObjectPaths& fieldPaths);
  void addOverrides(const nlohmann::json& overrides, SceneObject& on, const Where& where,
                    const ObjectPaths& fieldPaths);

  // Second pass.
  void readFields();
  void checkComponents();

  World& world_;
  AssetLibrary& assets_;
  const TemplateLibrary& templates_;
  std::deque<ObjectPaths> maps_;  // stable addresses: pending entries point into it
  std::vector<Pending> pending_;
  std::map<std::string, SceneObject*> templateRoots_;
  SceneObject* holder_ = nullptr;
  std::vector<std::string> placing_;  // templates being placed, outermost first
  // The objects made from a model's nodes, under the object each hangs from, in order.
  std::unordered_map<const SceneObject*, std::vector<SceneObject*>> modelChildren_;
};

}  // namespace engine
