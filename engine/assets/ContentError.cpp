/*
 * Builds the one-line error text from the parts of a location that are set; a field appears only
 * together with its component, and a missing file reads as "content".
 */
#include "engine/assets/ContentError.h"

namespace engine {

std::string ContentError::format(const Where& where, const std::string& message) {
  std::string out = where.file.empty() ? "content" : where.file;
  if (where.line > 0) {
    out += ":" + std::to_string(where.line);
  }
  out += ": ";
  if (!where.objectPath.empty()) {
    out += where.objectPath + ": ";
  }
  if (!where.component.empty()) {
    out += where.component;
    out += where.field.empty() ? ": " : "." + where.field + ": ";
  }
  return out + message;
}

}  // namespace engine
