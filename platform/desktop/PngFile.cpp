/*
 * Encodes RGBA pixels as PNG in memory, then writes the file in one go and reports any failure as
 * false.
 */
#include "platform/desktop/PngFile.h"

#include <stb_image_write.h>

#include <fstream>

namespace platform {

bool PngFile::write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
  // The encoder reads width * height * 4 bytes, so the buffer must match exactly.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  // Encoded in memory and written here, so that a failed write (a full disk) is seen.
  std::vector<char> png;
  const int encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<char>*>(context);
        bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
      },
      &png, width, height, 4, rgba.data(), width * 4);
  if (encoded == 0) {
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Closing flushes the last buffered bytes, so fail() is asked only afterwards.
  out.close();
  return !out.fail();
}

}  // namespace platform
