#pragma once
/// UIRect: where a UI element sits, relative to its parent's rectangle.
///
/// Layout space: reference pixels, origin bottom left, y up (anchor (0,1) is the
/// parent's top-left corner). For a parent rectangle P:
///   anchor box = P.min + anchorMin * P.size  ..  P.min + anchorMax * P.size
///   own size   = anchor box size + size * scale      (size is the whole size when
///                anchorMin == anchorMax, the extra over the box when stretched)
///   the pivot point (pivot 0..1 inside the own rectangle) sits at
///                lerp(anchor box min, max, pivot) + anchoredPosition * scale
/// The object's Transform places nothing; only its rotation about z turns the
/// element's Image about the Image's own centre (children inherit it through the
/// transform tree; text is never turned). Hiding is the object's active flag.
/// A UIRect whose parent has none (the canvas object) spans the whole window.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace bl {

class Canvas;

/// An axis-aligned rectangle in window pixels, origin top left, y down.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// This rect grown about its centre to at least `side` pixels each way.
  ScreenRect atLeast(float side) const {
    ScreenRect r = *this;
    if (r.width < side) r.x -= 0.5f * (side - r.width), r.width = side;
    if (r.height < side) r.y -= 0.5f * (side - r.height), r.height = side;
    return r;
  }
};

class UIRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};   ///< 0..1 of the parent rect
  glm::vec2 anchorMax{0.5f, 0.5f};   ///< 0..1 of the parent rect
  glm::vec2 pivot{0.5f, 0.5f};       ///< 0..1 of the own rect
  glm::vec2 anchoredPosition{0.0f};  ///< reference pixels, y up
  glm::vec2 size{100.0f, 100.0f};    ///< reference pixels (see above)
  /// Directly under a canvas: laid out on the whole window, not its safe area
  /// (safe_area.h). For backdrops and shades that must cover a notch's strip
  /// too; what they hold still belongs inside the safe area.
  bool fullWindow = false;

  /// Anchors both at one point of the parent (a corner, an edge centre, ...).
  void anchorAt(glm::vec2 anchor) { anchorMin = anchorMax = pivot = anchor; }
  /// Stretches over the whole parent with these insets (reference px; left,
  /// bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  /// The canvas this element belongs to (nearest ancestor), or nullptr.
  Canvas* canvas() const;
  /// The rectangle in window pixels for a window of this size.
  ScreenRect screenRect(glm::vec2 windowPx) const;
  /// Same, for the current viewport (Input::viewportSize()).
  ScreenRect screenRect() const;
};

}  // namespace bl
