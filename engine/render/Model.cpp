#include "engine/render/Model.h"

namespace engine {

Model::Model(std::string name, std::vector<Part> parts)
    : Asset(std::move(name)), parts_(std::move(parts)) {}

}  // namespace engine
