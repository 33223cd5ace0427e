#pragma once
/// Canvas: the root of a UI tree, mapping a 1280x720 reference layout to the window.
///
/// Every UI element (UIRect) lies under an object with a Canvas. The canvas covers
/// the whole window and lays its elements out in the window's safe area
/// (safe_area.h); its scale factor, taken on the safe area, turns reference
/// pixels into window pixels:
///   Min          min(width/1280, height/720): the whole reference layout fits on
///                every screen, wide screens get more room at the sides, tall ones
///                at top and bottom (default; corners stay corners through anchors)
///   MatchHeight  height/720: a landscape HUD keeps its height-relative sizes
///   MatchWidth   width/1280
/// Canvases draw in ascending sortOrder (higher on top), equal ones in creation
/// order; pointer presses go to the topmost first.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace bl {

enum class CanvasScale { Min, MatchHeight, MatchWidth };

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280.0f;  ///< reference pixels
  static constexpr float kReferenceHeight = 720.0f;  ///< reference pixels

  CanvasScale scaleMode = CanvasScale::Min;
  /// Draw and hit order among canvases; higher is on top.
  int sortOrder = 0;

  /// Window pixels per reference pixel for a window of this size.
  float scaleFactor(glm::vec2 windowPx) const;
  /// The safe area's extent in reference pixels (its size / scale factor).
  glm::vec2 referenceSize(glm::vec2 windowPx) const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
