/*
 * Encodes an RGBA picture as PNG in memory, then hands the bytes to an OutputFile; a failure at
 * any of these steps returns false through one helper, which fills in the reason if the caller
 * asked for it.
 */
#include "platform/desktop/PngFile.h"

#include <stb_image_write.h>

#include "engine/core/OutputFile.h"

namespace platform {

bool PngFile::write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why != nullptr) {
      *why = reason;
    }
    return false;
  };
  // The sides are tested first, so a negative one never reaches the unsigned casts. A 2 x 3
  // picture must hold exactly 24 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return fail("the picture has no pixels");
  }
  // Encoded in memory and written here, so that a failed write (a full disk) is seen.
  std::vector<char> png;
  const int encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<char>*>(context);
        // Appends, so the picture is whole however many pieces the encoder delivers.
        bytes->insert(bytes->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
      },
      &png, width, height, 4, rgba.data(), width * 4);
  if (encoded == 0) {
    return fail("the picture could not be encoded");
  }
  try {
    engine::OutputFile out = engine::OutputFile::open(file);
    out.write({png.data(), png.size()});
    out.close();
  } catch (const engine::OutputFile::Error& e) {
    return fail(e.reason());
  }
  return true;
}

}  // namespace platform
