// PNG writing and back-buffer reads for F12, --screenshot-at and tests.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "platform/core/checked_write.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace bl {

std::vector<uint8_t> Renderer::readPixels(int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (w <= 0 || h <= 0) return pixels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first; images are stored top row first.
  size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(h - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  // The window is opaque; keep stray alpha out of the file.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool Renderer::writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    logError("screenshot ", path, ": no pixels to write");
    return false;
  }
  // Encoded in memory, then written with every failure seen: stb's own file
  // writer ignores short writes (a full disk made an empty file "written").
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), w * 4, w, h, 4, &size);
  if (!png) {
    logError("cannot encode screenshot ", path);
    return false;
  }
  std::string error;
  bool ok = writeFileChecked(path, std::string(reinterpret_cast<char*>(png), static_cast<size_t>(size)), error);
  STBIW_FREE(png);
  if (!ok) {
    logError("cannot write screenshot ", path, ": ", error);
    return false;
  }
  logInfo("screenshot written to ", path);
  return true;
}

}  // namespace bl
