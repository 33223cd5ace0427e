#pragma once
/// Lays a label's UTF-8 text out into glyph quads inside a rectangle (internal).
#include <string_view>
#include <vector>

#include "font_atlas.h"
#include "text.h"
#include "ui_rect.h"

namespace bl {

struct PlacedGlyph {
  Glyph glyph;
  float penX = 0, baselineY = 0;  ///< window pixels, whole numbers
  size_t byteOffset = 0;          ///< where this code point starts in the text
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  struct Line {
    size_t firstGlyph = 0, endGlyph = 0;
    size_t startByte = 0, endByte = 0;
    float x = 0, baselineY = 0, width = 0;
  };
  std::vector<Line> lines;
  int pixelSize = 0;
  FontMetrics metrics;
  /// Pen position (x, baseline y) of the caret before the byte at `offset`.
  glm::vec2 caretAt(size_t offset) const;
};

struct TextStyle {
  int pixelSize = 32;
  bool bold = false;
  HAlign horizontal = HAlign::Center;
  VAlign vertical = VAlign::Middle;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

/// The style a label is drawn in at this canvas scale: baked at the size drawn
/// (fontSize * scale), never under Text::kMinPixelSize unless fontSize is.
TextStyle drawnTextStyle(const Text& label, float scale);

/// Whether a text view (Text::clipToRect) draws this line when its lines are
/// moved up by shiftPx: only lines wholly inside the rect show.
bool clippedLineShows(const TextLayout& layout, const TextLayout::Line& line, const ScreenRect& rect,
                      float shiftPx);

/// Lays `text` out in `box` (window px); empty when the font is missing.
TextLayout layoutText(std::string_view text, const TextStyle& style, const ScreenRect& box);

}  // namespace bl
