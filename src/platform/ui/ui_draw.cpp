/*
 * Draws the whole UI for one frame and measures text on request. drawUi collects the elements with
 * their window rectangles and scales, then sends images, glyphs and finally the caret to the
 * shared UiBatcher between begin and end. Sizes stored in reference pixels are multiplied by the
 * element's scale on the way. Drawn text takes its layout from a cache that is told when the frame
 * ends, while the caret and textHeight lay their text out separately.
 */
#include "platform/sdl/sdl_library.h"

#include <cmath>

#include "canvas.h"
#include "icons.h"
#include "image.h"
#include "input_field.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "text.h"
#include "text_layout.h"
#include "text_layout_cache.h"
#include "ui_batcher.h"
#include "ui_registry.h"
#include "ui_system.h"

namespace bl {

namespace {

// The turn of an element on screen, in radians (window px, y down): its
// object's rotation about z, so a positive turn about z reads counter-clockwise
// as it does in the 3D scene.
float screenAngle(const GameObject& o) {
  // Wrapping keeps small clockwise turns small: 350 degrees becomes -10, and the result is about
  // +0.17 radians. The sign flips because window y runs down.
  float z = o.transform().eulerAngles().z;
  if (z > 180.0f) z -= 360.0f;
  return -glm::radians(z);
}

// Calls go from back to front: fill, outline ring, icon. The angle goes to the two boxes only, so
// the icon does not turn with them.
void drawImage(UiBatcher& batch, const Image& img, const UiElement& e) {
  const ScreenRect& r = e.rect;
  glm::vec2 half(r.width * 0.5f, r.height * 0.5f);
  glm::vec4 fill = img.color * img.tint;
  float angle = screenAngle(img.gameObject());
  batch.roundedRect(r.center(), half, img.cornerRadius * e.scale, fill, 0.0f, angle);
  if (img.outlineWidth > 0.0f)
    batch.roundedRect(r.center(), half, img.cornerRadius * e.scale, img.outlineColor * img.tint,
                      img.outlineWidth * e.scale, angle);
  if (!img.icon.empty())
    drawIcon(batch, img.icon, r.center(), std::min(r.width, r.height) * img.iconScale,
             img.iconColor * img.tint);
}

void drawGlyphs(UiBatcher& batch, const TextLayout& layout, glm::vec4 color) {
  for (const PlacedGlyph& g : layout.glyphs) {
    // A glyph without width, such as a space, has nothing to draw; the pen positions of the others
    // are already stored in the layout, so skipping it moves nothing.
    if (g.glyph.width <= 0) continue;
    glm::vec2 mn(g.penX + g.glyph.x0, g.baselineY + g.glyph.y0);
    glm::vec2 mx = mn + glm::vec2(g.glyph.width, g.glyph.height);
    batch.glyph(mn, mx, {g.glyph.u0, g.glyph.v0}, {g.glyph.u1, g.glyph.v1}, color);
  }
}

// One cache shared by all drawn texts, created on first use and kept until the program exits.
TextLayoutCache& layoutCache() {
  static TextLayoutCache cache;
  return cache;
}

// A text view's lines, moved up by its scroll offset; lines that stick out of
// the rect are left out whole (no half letters at the edges).
void drawClippedGlyphs(UiBatcher& batch, const TextLayout& layout, const ScreenRect& rect, float shiftPx,
                       glm::vec4 color) {
  for (const TextLayout::Line& line : layout.lines) {
    if (!clippedLineShows(layout, line, rect, shiftPx)) continue;
    for (size_t i = line.firstGlyph; i < line.endGlyph && i < layout.glyphs.size(); ++i) {
      const PlacedGlyph& g = layout.glyphs[i];
      if (g.glyph.width <= 0) continue;
      // Window y runs down, so subtracting the shift moves the line up.
      glm::vec2 mn(g.penX + g.glyph.x0, g.baselineY - shiftPx + g.glyph.y0);
      glm::vec2 mx = mn + glm::vec2(g.glyph.width, g.glyph.height);
      batch.glyph(mn, mx, {g.glyph.u0, g.glyph.v0}, {g.glyph.u1, g.glyph.v1}, color);
    }
  }
}

// Empty or fully transparent text returns before any layout work. The scroll offset is scaled and
// then rounded, so the lines move by whole pixels: 20.3 at scale 1.5 is 30.45, drawn as 30.
void drawText(UiBatcher& batch, const Text& t, const UiElement& e) {
  if (t.text().empty() || t.color.a <= 0.0f) return;
  const TextLayout& layout = layoutCache().layout(&t, t.text(), drawnTextStyle(t, e.scale), e.rect);
  if (t.clipToRect)
    drawClippedGlyphs(batch, layout, e.rect, std::round(t.scrollOffset * e.scale), t.color);
  else
    drawGlyphs(batch, layout, t.color);
}

// The caret blinks at 2 Hz beside the focused field's text.
void drawCaret(UiBatcher& batch, const InputField& field, const std::vector<UiElement>& elements) {
  const Text* t = field.textComponent.get();
  // GetTicks counts milliseconds, so the caret shows during 0 to 499, is hidden during 500 to 999,
  // and so on.
  if (!t || !t->isActiveAndEnabled() || (sdl::api().GetTicks() / 500) % 2 == 1) return;
  for (const UiElement& e : elements) {
    // The element list is searched only for the text's rectangle and scale; if the text was not
    // collected this frame, no caret is drawn.
    if (e.object != &t->gameObject()) continue;
    TextStyle style = drawnTextStyle(*t, e.scale);
    TextLayout layout = layoutText(t->text(), style, e.rect);
    glm::vec2 pen;
    if (layout.lines.empty()) {
      return;
    } else {
      pen = layout.caretAt(field.caret());
    }
    // Descent is negative below the baseline, so subtracting it goes down: with the baseline at
    // 100, ascent 24 and descent -6, the caret runs from 76 to 106.
    float top = pen.y - layout.metrics.ascent;
    float bottom = pen.y - layout.metrics.descent;
    // A sixteenth of the font size, at least one pixel: 32 px text gets a 2 px caret whose left
    // edge is at the pen.
    float w = std::max(1.0f, std::round(style.pixelSize / 16.0f));
    batch.roundedRect({pen.x + w * 0.5f, (top + bottom) * 0.5f}, {w * 0.5f, (bottom - top) * 0.5f}, 0.0f,
                      t->color);
    return;
  }
}

}  // namespace

void drawUi(int widthPx, int heightPx) {
  // Stored before begin can fail, so layout queries that use the current viewport stay right even
  // when nothing is drawn.
  Input::setViewportSize(widthPx, heightPx);
  UiBatcher& batch = UiBatcher::instance();
  if (!batch.begin(widthPx, heightPx)) return;
  std::vector<UiElement> elements = collectUiElements(glm::vec2(widthPx, heightPx));
  for (const UiElement& e : elements) {
    if (auto* img = e.object->getComponent<Image>(); img && img->enabled()) drawImage(batch, *img, e);
    if (auto* text = e.object->getComponent<Text>(); text && text->enabled()) drawText(batch, *text, e);
  }
  // Drawn after all elements so that none of them covers the caret.
  if (InputField* field = InputField::focused()) drawCaret(batch, *field, elements);
  layoutCache().endFrame();
  batch.end();
}

// Returns reference pixels, from the first line's ascent to the last line's descent, or 0 without
// a UIRect, canvas or lines. Two baselines 60 px apart with ascent 40 and descent -10 span 110 px,
// which at scale 2 is 55.
float Ui::textHeight(const Text& t) {
  auto* rect = t.gameObject().getComponent<UIRect>();
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!rect || !canvas) return 0.0f;
  glm::vec2 window(Input::viewportSize());
  float scale = canvas->scaleFactor(window);
  TextLayout layout = layoutText(t.text(), drawnTextStyle(t, scale), rect->screenRect(window));
  if (layout.lines.empty() || scale <= 0.0f) return 0.0f;
  float top = layout.lines.front().baselineY - layout.metrics.ascent;
  float bottom = layout.lines.back().baselineY - layout.metrics.descent;
  return (bottom - top) / scale;
}

void Ui::releaseGraphics() { UiBatcher::instance().release(); }

}  // namespace bl
