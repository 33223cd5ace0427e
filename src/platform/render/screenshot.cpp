// PNG writing and back-buffer reads for F12, --screenshot-at and tests.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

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
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    logError("cannot write screenshot ", path);
    return false;
  }
  logInfo("screenshot written to ", path);
  return true;
}

}  // namespace bl
