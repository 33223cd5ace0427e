/*
 * Works out how many window pixels one reference pixel covers, measured on the safe area, and
 * keeps enabled canvases in the shared UI registry. sortedCanvases() returns an ordered copy of
 * that list, so callers can enable or disable canvases while walking it.
 */
#include "canvas.h"

#include <algorithm>

#include "platform/core/object.h"
#include "safe_area.h"
#include "ui_registry.h"
#include "ui_system.h"

namespace bl {

float Canvas::scaleFactor(glm::vec2 windowPx) const {
  if (windowPx.x <= 0.0f || windowPx.y <= 0.0f) return 1.0f;  // minimised
  // The reference layout must fit where it is laid out: inside a notch's inset.
  const ScreenRect safe = safe_area::rectIn(windowPx);
  float sx = safe.width / kReferenceWidth;
  float sy = safe.height / kReferenceHeight;
  float s = sx;
  // With a safe area of 1920x720, sx is 1.5 and sy is 1: Min and MatchHeight give 1, MatchWidth
  // 1.5.
  switch (scaleMode) {
    case CanvasScale::Min: s = std::min(sx, sy); break;
    case CanvasScale::MatchHeight: s = sy; break;
    case CanvasScale::MatchWidth: s = sx; break;
  }
  // Never zero, because referenceSize() divides by it.
  return s > 0.0f ? s : 1.0f;
}

glm::vec2 Canvas::referenceSize(glm::vec2 windowPx) const {
  const ScreenRect safe = safe_area::rectIn(windowPx);
  return glm::vec2(safe.width, safe.height) / scaleFactor(windowPx);
}

void Canvas::onEnable() {
  Ui::install();
  uiRegistry().canvases.push_back(this);
}

void Canvas::onDisable() { std::erase(uiRegistry().canvases, this); }

std::vector<Canvas*> sortedCanvases() {
  std::vector<Canvas*> out = uiRegistry().canvases;
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->gameObject().id() < b->gameObject().id();
  });
  return out;
}

}  // namespace bl
