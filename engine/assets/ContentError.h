#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content: names the file, the line where known, the object path, the component and the
// field, as far as each applies: `scenes/Level1.json:12: /Player/CameraPivot: Camera.fov:
// unknown field`.
class ContentError : public std::runtime_error {
 public:
  struct Where {
    Where(std::string inFile = {}, int atLine = 0, std::string path = {})  // NOLINT
        : file(std::move(inFile)), line(atLine), objectPath(std::move(path)) {}
    std::string file;
    int line;
    std::string objectPath;
    std::string component;
    std::string field;
  };

  ContentError(const Where& where, const std::string& message)
      : std::runtime_error(format(where, message)), where_(where), message_(message) {}

  const Where& where() const { return where_; }
  const std::string& message() const { return message_; }

  static std::string format(const Where& where, const std::string& message);

 private:
  Where where_;
  std::string message_;
};

}  // namespace engine
