#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

// Reads one field's value from content. The content loader implements it; a component
// class only names its fields (see ComponentType). Every read throws a ContentError-style
// exception through fail() when the value has the wrong type.
class FieldReader {
 public:
  virtual ~FieldReader() = default;

  virtual void read(bool& out) = 0;
  virtual void read(int& out) = 0;
  virtual void read(float& out) = 0;
  virtual void read(std::string& out) = 0;
  virtual void read(Vector2& out) = 0;
  virtual void read(Vector3& out) = 0;
  virtual void read(Quaternion& out) = 0;  // written as Euler angles in degrees
  virtual void read(Color& out) = 0;
  virtual void read(Rect& out) = 0;
  // An enumeration written by name: the index of `value` among `names`.
  virtual int readChoice(const std::vector<std::string_view>& names) = 0;
  // An object of the same scene by its path; null for an explicit null.
  virtual SceneObject* readObject() = 0;
  // An asset by name; null for an explicit null.
  virtual std::shared_ptr<const Asset> readAsset() = 0;
  // Arrays: the size, then each element read after enterElement(i).
  virtual std::size_t arraySize() = 0;
  virtual void enterElement(std::size_t index) = 0;
  virtual void leaveElement() = 0;

  [[noreturn]] virtual void fail(const std::string& message) = 0;
};

}  // namespace engine
