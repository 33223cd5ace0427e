/*
 * Turns window pixels into reference pixels and keeps enabled canvases in the UI registry.
 * Enabling adds the pointer and disabling erases it, so sortedCanvases() sees only enabled ones.
 */
#include "canvas.h"

#include <algorithm>

#include "platform/core/object.h"
#include "ui_registry.h"
#include "ui_system.h"

namespace bl {

float Canvas::scaleFactor(glm::vec2 windowPx) const {
  float sx = windowPx.x / kReferenceWidth;
  float sy = windowPx.y / kReferenceHeight;
  float s = sx;
  switch (scaleMode) {
    case CanvasScale::Min: s = std::min(sx, sy); break;
    case CanvasScale::MatchHeight: s = sy; break;
    case CanvasScale::MatchWidth: s = sx; break;
  }
  // A zero-sized window would give 0, which referenceSize() divides by. Min at 1920x720 takes
  // min(1.5, 1.0) = 1, so referenceSize() is 1920x720.
  return s > 0.0f ? s : 1.0f;
}

glm::vec2 Canvas::referenceSize(glm::vec2 windowPx) const { return windowPx / scaleFactor(windowPx); }

void Canvas::onEnable() {
  Ui::install();
  uiRegistry().canvases.push_back(this);
}

void Canvas::onDisable() { std::erase(uiRegistry().canvases, this); }

std::vector<Canvas*> sortedCanvases() {
  std::vector<Canvas*> out = uiRegistry().canvases;
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    // The registry is in enabling order, so ids settle ties.
    return a->gameObject().id() < b->gameObject().id();
  });
  return out;
}

}  // namespace bl
