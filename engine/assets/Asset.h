#pragma once

#include <string>

namespace engine {

// Base of everything content refers to by name: textures, skins, clips, sounds, terrains.
// Assets are shared read-only (std::shared_ptr<const T>) by the components that use them.
class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace engine
