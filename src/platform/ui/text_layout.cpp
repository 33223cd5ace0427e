/*
 * Turns UTF-8 text into glyph positions in two passes: the text is first broken into lines with
 * pen positions counted from each line's start, then the lines are aligned in the box and rounded
 * to whole pixels. Both passes query the shared font atlas at the same size and weight. Byte
 * offsets are carried through, so a caret can be found in a finished layout without measuring
 * again.
 */
#include "text_layout.h"

#include <cmath>

#include "platform/core/utf8.h"

namespace bl {

namespace {

struct Run {
  char32_t cp;
  size_t byte;
  float x;  // pen x from the line start, before kerning rounding
};

struct RawLine {
  std::vector<Run> runs;
  // endByte is exclusive and leaves out the newline or space the line broke at.
  size_t startByte, endByte;
  float width;
};

// Moves the word after the line's last space onto a new line; returns how far
// its pen moves back.
float wrapAtSpace(std::vector<RawLine>& raw, size_t lastSpaceRun, float pen) {
  RawLine& line = raw.back();
  // The space is one byte and belongs to neither line, hence the + 1.
  RawLine next{{}, line.runs[lastSpaceRun].byte + 1, 0, 0};
  // When the space is the line's last run, no letters move, so the whole pen is taken back and the
  // next glyph starts at 0.
  float shift = line.runs.size() > lastSpaceRun + 1 ? line.runs[lastSpaceRun + 1].x : pen;
  for (size_t i = lastSpaceRun + 1; i < line.runs.size(); ++i) {
    Run r = line.runs[i];
    r.x -= shift;
    next.runs.push_back(r);
  }
  line.width = line.runs[lastSpaceRun].x;
  line.endByte = line.runs[lastSpaceRun].byte;
  line.runs.resize(lastSpaceRun);
  // Pushed last, because growing the vector can invalidate `line`.
  raw.push_back(std::move(next));
  return shift;
}

// Breaks the text into lines: at '\n', and (with a width) at the last space
// before the width runs out.
std::vector<RawLine> breakLines(std::string_view text, FontAtlas& atlas, bool bold, int size, float maxWidth) {
  std::vector<RawLine> raw(1, RawLine{{}, 0, 0, 0});
  float pen = 0;
  char32_t prev = 0;
  size_t lastSpaceRun = SIZE_MAX;
  for (size_t pos = 0; pos < text.size();) {
    size_t at = pos;
    char32_t cp = utf8::next(text, pos);
    if (cp == '\n') {
      raw.back().endByte = at;
      raw.back().width = pen;
      raw.push_back(RawLine{{}, pos, pos, 0});
      pen = 0;
      prev = 0;
      lastSpaceRun = SIZE_MAX;
      continue;
    }
    if (prev) pen += atlas.kerning(bold, size, prev, cp);
    const Glyph& g = atlas.glyph(bold, size, cp);
    // With 10 px advances, no kerning and a width of 45, the second b of "aa bb" would end at 50:
    // the first b moves from 30 to 0, the pen drops from 40 to 10, and the first line keeps width
    // 20. Spaces never trigger a wrap, and a word with no space before it on its line runs over.
    if (maxWidth > 0 && cp != ' ' && pen + g.advance > maxWidth && lastSpaceRun != SIZE_MAX) {
      pen -= wrapAtSpace(raw, lastSpaceRun, pen);
      lastSpaceRun = SIZE_MAX;
    }
    RawLine& line = raw.back();
    if (cp == ' ') lastSpaceRun = line.runs.size();
    line.runs.push_back({cp, at, pen});
    pen += g.advance;
    prev = cp;
  }
  raw.back().endByte = text.size();
  raw.back().width = pen;
  return raw;
}

}  // namespace

bool clippedLineShows(const TextLayout& layout, const TextLayout::Line& line, const ScreenRect& rect,
                      float shiftPx) {
  float base = line.baselineY - shiftPx;
  // Ascent is taken upwards from the baseline and a negative descent downwards; the half pixel
  // absorbs rounding of the baseline.
  return base - layout.metrics.ascent >= rect.y - 0.5f && base - layout.metrics.descent <= rect.y + rect.height + 0.5f;
}

TextStyle drawnTextStyle(const Text& t, float scale) {
  TextStyle s;
  // Bake at the size actually drawn, so text stays crisp at every window size.
  float px = std::max(t.fontSize * scale, std::min(t.fontSize, Text::kMinPixelSize));
  // A fontSize of 32 at scale 0.25 gives 14 rather than 8, while a fontSize of 10 at scale 0.5
  // stays at 10.
  s.pixelSize = std::max(1, static_cast<int>(std::lround(px)));
  s.bold = t.bold;
  s.horizontal = t.horizontal;
  s.vertical = t.vertical;
  s.wrap = t.wrap;
  s.lineSpacing = t.lineSpacing;
  return s;
}

TextLayout layoutText(std::string_view text, const TextStyle& style, const ScreenRect& box) {
  TextLayout out;
  FontAtlas& atlas = FontAtlas::instance();
  out.pixelSize = std::max(1, style.pixelSize);
  if (!atlas.ready()) return out;
  out.metrics = atlas.metrics(style.bold, out.pixelSize);
  const int size = out.pixelSize;
  std::vector<RawLine> raw = breakLines(text, atlas, style.bold, size, style.wrap ? box.width : 0.0f);

  // Place the lines in the box.
  const FontMetrics& m = out.metrics;
  float lineHeight = std::round(m.lineHeight * style.lineSpacing);
  // There is at least one line even for empty text, so size() - 1 cannot wrap round.
  float blockHeight = m.ascent - m.descent + lineHeight * (raw.size() - 1);
  float top = box.y;
  if (style.vertical == VAlign::Middle)
    top = box.y + (box.height - blockHeight) * 0.5f;
  else if (style.vertical == VAlign::Bottom)
    top = box.y + box.height - blockHeight;
  float baseline = std::round(top + m.ascent);
  for (const RawLine& rl : raw) {
    TextLayout::Line line;
    line.startByte = rl.startByte;
    line.endByte = rl.endByte;
    line.width = rl.width;
    line.x = box.x;
    if (style.horizontal == HAlign::Center)
      line.x = box.x + (box.width - rl.width) * 0.5f;
    else if (style.horizontal == HAlign::Right)
      line.x = box.x + box.width - rl.width;
    line.x = std::round(line.x);
    line.baselineY = baseline;
    line.firstGlyph = out.glyphs.size();
    for (const Run& r : rl.runs)
      out.glyphs.push_back({atlas.glyph(style.bold, size, r.cp), std::round(line.x + r.x), baseline, r.byte});
    line.endGlyph = out.glyphs.size();
    out.lines.push_back(line);
    baseline += lineHeight;
  }
  return out;
}

glm::vec2 TextLayout::caretAt(size_t offset) const {
  if (lines.empty()) return {0, 0};
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    bool last = li + 1 == lines.size();
    // An offset equal to endByte stays on this line: in "ab\ncd", 2 is the end of the first line
    // and 3 the start of the second.
    if (offset > l.endByte && !last) continue;
    for (size_t g = l.firstGlyph; g < l.endGlyph; ++g)
      if (glyphs[g].byteOffset >= offset) return {glyphs[g].penX, l.baselineY};
    return {l.x + l.width, l.baselineY};
  }
  return {lines.back().x + lines.back().width, lines.back().baselineY};
}

}  // namespace bl
