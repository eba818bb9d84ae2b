// PNG and JPEG files under assets/ and resources/ become Textures (JPEG for full-screen
// pictures, which it keeps small).
#include <stb_image.h>

#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Texture.h"
#include "engine/assets/internal/AssetFiles.h"

namespace engine {
namespace {

std::shared_ptr<const Asset> loadImage(const std::string& name, const std::filesystem::path& file,
                                       const char* kind) {
  const std::vector<std::uint8_t> bytes = AssetFiles::readBytes(file);
  AssetFiles::checkImageHeader(bytes.data(), bytes.size(), AssetFiles::kMaxImageSide, kind);
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!pixels) {
    throw std::runtime_error(std::string("not a readable ") + kind +
                             " image: " + stbi_failure_reason());
  }
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return std::make_shared<const Texture>(
      name, width, height, std::vector<std::uint8_t>(pixels.get(), pixels.get() + size));
}

// An image no scene uses is only read up to its header at load: decoding it would cost its
// whole size in memory for nothing.
void checkImage(const std::filesystem::path& file, const char* kind) {
  const std::vector<std::uint8_t> bytes = AssetFiles::readBytes(file);
  AssetFiles::checkImageHeader(bytes.data(), bytes.size(), AssetFiles::kMaxImageSide, kind);
}

const bool kRegistered = AssetLibrary::registerKind(
                             ".png",
                             [](const std::string& name, const std::filesystem::path& file,
                                AssetLibrary&) { return loadImage(name, file, "PNG"); },
                             [](const std::filesystem::path& file) { checkImage(file, "PNG"); }) &&
                         AssetLibrary::registerKind(
                             ".jpg",
                             [](const std::string& name, const std::filesystem::path& file,
                                AssetLibrary&) { return loadImage(name, file, "JPEG"); },
                             [](const std::filesystem::path& file) { checkImage(file, "JPEG"); });

}  // namespace
}  // namespace engine
