/*
 * Loads a regular and a bold font face once, then rasterises glyphs on demand into one shared
 * pixel buffer. A lookup goes from the glyph cache to the face, then to a free place on the
 * current shelf, and the rows written widen the dirty range that is left for whoever uploads the
 * texture. When no place is left, pixels and cache are dropped together and the generation goes
 * up, so texture coordinates kept from before no longer hold.
 */
#include "font_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace bl {

// stb_truetype keeps a pointer into the font bytes instead of copying them, so `data` must live,
// unchanged, as long as `info` is used.
struct FontAtlas::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  std::unordered_map<int, FontMetrics> metrics;
};

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

uint64_t glyphKey(bool bold, int pixelSize, char32_t cp) {
  // Weight in bit 63, size in bits 32 to 47, code point in the low 32. Bold 'A' (0x41) at 24 px
  // gives 0x8000001800000041.
  return (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(pixelSize & 0xffff) << 32) | cp;
}

// In one read: the two faces are 1.4 MB, which a character at a time took
// milliseconds of the first frame.
bool readFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // The file was opened at its end, so the position is its size; an empty file counts as a
  // failure.
  std::streamoff size = in.tellg();
  if (size <= 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

std::string fontPath(bool bold) {
  const char* regular = std::getenv("BRISKLANE_FONT");
  const char* boldOverride = std::getenv("BRISKLANE_FONT_BOLD");
  // An empty variable counts as unset. With only the bold override set, regular text still uses
  // DejaVu Sans.
  if (bold && boldOverride && *boldOverride) return boldOverride;
  if (regular && *regular) return regular;  // one override file serves both weights
  return std::string(kDejaVuDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

FontAtlas& FontAtlas::instance() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas()
    : pixels_(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(kSize) * kSize, 1)), std::free) {
  if (!pixels_) std::abort();  // 4 MB at start-up: nothing sensible to do without it
}

bool FontAtlas::ready() {
  // A failed load is remembered too, so missing fonts are not read and logged again on each call.
  if (tried_) return ok_;
  tried_ = true;
  for (bool bold : {false, true}) {
    auto f = std::make_unique<Face>();
    std::string path = fontPath(bold);
    if (!readFile(path, f->data) ||
        !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0))) {
      logError("ui: cannot load the font ", path, " (set BRISKLANE_FONT to a .ttf file)");
      if (bold && !faces_.empty()) {
        // The empty slot keeps two entries in faces_, which face() relies on when it indexes
        // faces_[1].
        faces_.push_back(nullptr);  // bold falls back to regular
        continue;
      }
      faces_.clear();
      return ok_ = false;
    }
    faces_.push_back(std::move(f));
  }
  return ok_ = true;
}

FontAtlas::Face* FontAtlas::face(bool bold) {
  if (!ready()) return nullptr;
  if (bold && faces_[1]) return faces_[1].get();
  return faces_[0].get();
}

void FontAtlas::clear() {
  std::fill(pixels_.get(), pixels_.get() + static_cast<size_t>(kSize) * kSize, 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  // The whole atlas becomes dirty, so that the next upload also wipes the old glyphs from the
  // texture.
  dirtyTop_ = 0;
  dirtyBottom_ = kSize;
  ++generation_;
  logDiag("ui: glyph atlas full, cleared");
}

bool FontAtlas::place(int w, int h, int& x, int& y) {
  // Shelf packing with a one-pixel gap so linear filtering never bleeds.
  if (w + 2 > kSize || h + 2 > kSize) return false;
  // With shelfX_ at 2040, a glyph 10 wide would end at 2051, past 2048, so it opens a new shelf.
  // If the old shelf began at row 1 and its tallest glyph had 20 rows, the new one begins at row
  // 22.
  if (shelfX_ + w + 1 > kSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// The returned reference survives later insertions, but not a clear(), which any later call may
// trigger; copy the glyph to keep it longer.
const Glyph& FontAtlas::glyph(bool bold, int pixelSize, char32_t cp) {
  static const Glyph kEmpty;
  uint64_t key = glyphKey(bold, pixelSize, cp);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Face* f = face(bold);
  if (!f) return kEmpty;
  int index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
  // Index 0 means the font lacks the character. The test on `cp` ends the recursion: if the
  // replacement is missing as well, the font's own glyph 0 is baked.
  if (index == 0 && cp != utf8::kReplacement) return glyph(bold, pixelSize, utf8::kReplacement);
  float scale = stbtt_ScaleForPixelHeight(&f->info, static_cast<float>(pixelSize));
  Glyph g;
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&f->info, index, &advance, &lsb);
  g.advance = advance * scale;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&f->info, index, scale, scale, &x0, &y0, &x1, &y1);
  g.x0 = x0;
  g.y0 = y0;
  g.width = x1 - x0;
  g.height = y1 - y0;
  // Blank glyphs such as the space take no atlas room, but are still cached for their advance.
  if (g.width > 0 && g.height > 0) {
    int px, py;
    if (!place(g.width, g.height, px, py)) {
      clear();
      if (!place(g.width, g.height, px, py)) return kEmpty;
    }
    stbtt_MakeGlyphBitmap(&f->info, pixels_.get() + static_cast<size_t>(py) * kSize + px, g.width, g.height,
                          kSize, scale, scale, index);
    float inv = 1.0f / kSize;
    g.u0 = px * inv;
    g.v0 = py * inv;
    g.u1 = (px + g.width) * inv;
    g.v1 = (py + g.height) * inv;
    dirtyTop_ = std::min(dirtyTop_, py);
    dirtyBottom_ = std::max(dirtyBottom_, py + g.height);
  }
  return glyphs_.emplace(key, g).first->second;
}

float FontAtlas::kerning(bool bold, int pixelSize, char32_t left, char32_t right) {
  Face* f = face(bold);
  if (!f) return 0.0f;
  float scale = stbtt_ScaleForPixelHeight(&f->info, static_cast<float>(pixelSize));
  return stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left), static_cast<int>(right)) * scale;
}

FontMetrics FontAtlas::metrics(bool bold, int pixelSize) {
  Face* f = face(bold);
  if (!f) return {};
  if (auto it = f->metrics.find(pixelSize); it != f->metrics.end()) return it->second;
  float scale = stbtt_ScaleForPixelHeight(&f->info, static_cast<float>(pixelSize));
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
  // The descent is negative, so subtracting it adds its depth: 19 up, -5 down and a gap of 1 give
  // a line height of 25.
  FontMetrics m{ascent * scale, descent * scale, (ascent - descent + gap) * scale};
  f->metrics[pixelSize] = m;
  return m;
}

}  // namespace bl
