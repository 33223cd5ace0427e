#pragma once
/// FontAtlas: DejaVu Sans glyphs baked by stb_truetype into one shared atlas
/// (internal to the UI).
///
/// Glyphs are baked per whole pixel size as they are first drawn, so every size on
/// screen is rasterised at its own resolution instead of scaled from another. The
/// atlas is one 8-bit texture; when it fills up it is cleared and refilled from the
/// glyphs drawn next (generation() changes).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bl {

struct Glyph {
  float advance = 0;          ///< pixels
  int x0 = 0, y0 = 0;         ///< bitmap box relative to the pen on the baseline (y down)
  int width = 0, height = 0;  ///< bitmap size in pixels (0: nothing to draw)
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct FontMetrics {
  float ascent = 0, descent = 0, lineHeight = 0;  ///< pixels; descent is negative
};

class FontAtlas {
 public:
  static constexpr int kSize = 2048;  ///< atlas width and height in pixels

  static FontAtlas& instance();
  /// Loads the font files on first use; false (logged once) when they are missing.
  bool ready();

  const Glyph& glyph(bool bold, int pixelSize, char32_t codepoint);
  float kerning(bool bold, int pixelSize, char32_t left, char32_t right);
  FontMetrics metrics(bool bold, int pixelSize);

  const uint8_t* pixels() const { return pixels_.get(); }
  /// Rows changed since the last markClean(): [dirtyTop, dirtyBottom).
  int dirtyTop() const { return dirtyTop_; }
  int dirtyBottom() const { return dirtyBottom_; }
  void markClean() { dirtyTop_ = kSize, dirtyBottom_ = 0; }
  /// Rows [0, usedBottom()) hold every glyph placed since the last clear (and
  /// the gap row under the lowest shelf); rows below are still all zero.
  int usedBottom() const { return std::min(kSize, shelfY_ + shelfHeight_ + 1); }
  uint64_t generation() const { return generation_; }

 private:
  FontAtlas();
  struct Face;
  Face* face(bool bold);
  void clear();
  bool place(int w, int h, int& x, int& y);

  // calloc'd: the kernel hands out zero pages as rows are first written, so
  // the 4 MB cost nothing until glyphs fill them (the first frame needs few).
  std::unique_ptr<uint8_t, void (*)(void*)> pixels_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<std::unique_ptr<Face>> faces_;  // regular, bold
  bool tried_ = false;
  bool ok_ = false;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int dirtyTop_ = kSize, dirtyBottom_ = 0;
  uint64_t generation_ = 0;
};

/// The font file used for regular (bold=false) or bold text: BRISKLANE_FONT /
/// BRISKLANE_FONT_BOLD when set, else DejaVu Sans from fonts-dejavu-core.
std::string fontPath(bool bold);

}  // namespace bl
