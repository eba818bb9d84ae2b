#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"

// Writes the version label, "V" and the version, into the UI text on its object.
class VersionShowScript : public engine::Behaviour {
 public:
  static void describe(engine::ComponentTypeBuilder<VersionShowScript>& t);

  void setUp() override;

  std::string version;

 private:
  void checkContent() const;
};
