#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentError.h"
#include "engine/scene/FieldReader.h"

namespace engine {

// Reads one field's JSON value into a component field. Objects are found by their path in
// `paths` or as a template's root, assets by name in the library; every fault throws a
// ContentError at `where`.
class JsonFieldReader : public FieldReader {
 public:
  // Objects by their path from the root of the scene or template they belong to.
  using ObjectPaths = std::map<std::string, SceneObject*, std::less<>>;

  // Gives the root object of a template that a value names as {"template": NAME}.
  class Templates {
   public:
    virtual ~Templates() = default;
    virtual SceneObject& templateRoot(const std::string& name,
                                      const ContentError::Where& where) = 0;
  };

  JsonFieldReader(const nlohmann::json& value, ContentError::Where where, const ObjectPaths& paths,
                  Templates& templates, AssetLibrary& assets);

  // How messages name a value's kind: "a boolean", "an array", ...
  static std::string typeOf(const nlohmann::json& value);

  void read(bool& out) override;
  void read(int& out) override;
  void read(float& out) override;
  void read(std::string& out) override;
  void read(Vector2& out) override;
  void read(Vector3& out) override;
  void read(Quaternion& out) override;
  void read(Color& out) override;
  void read(Rect& out) override;
  int readChoice(const std::vector<std::string_view>& names) override;
  SceneObject* readObject() override;
  std::shared_ptr<const Asset> readAsset() override;
  std::size_t arraySize() override;
  void enterElement(std::size_t index) override;
  void leaveElement() override;
  [[noreturn]] void fail(const std::string& message) override;

 private:
  const nlohmann::json& cur() const { return *stack_.back(); }
  const nlohmann::json& expect(bool ok, const std::string& what);
  std::vector<float> numbers(std::size_t min, std::size_t max);
  // A number that fits a float; anything larger fails rather than becoming infinite.
  float number(const nlohmann::json& v);

  ContentError::Where where_;
  const ObjectPaths& paths_;
  Templates& templates_;
  AssetLibrary& assets_;
  std::vector<const nlohmann::json*> stack_;  // the value, then the array elements entered
};

}  // namespace engine
