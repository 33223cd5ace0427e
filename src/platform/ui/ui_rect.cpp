/*
 * Turns anchors, pivot, offset and size into window rectangles. screenRect climbs the parents
 * recursively and layoutInParent resolves one level, so nothing is cached and a changed ancestor
 * counts at the next call.
 */
#include "ui_rect.h"

#include "canvas.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "safe_area.h"
#include "ui_registry.h"

namespace bl {

void UIRect::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  pivot = {0.5f, 0.5f};
  size = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Canvas* UIRect::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

// For a parent of 800 x 600 at the origin, anchor and pivot {1, 1}, position {-40, -40}, size 160
// and scale 1, the pivot lands at (760, 560), lo is (600, 400), and the flip gives y = 600 - 560 =
// 40.
ScreenRect layoutInParent(const UIRect& r, const ScreenRect& parent, float scale) {
  // Work in y-up inside the parent, then flip: layout is y up, the window y down.
  glm::vec2 pMin(parent.x, 0.0f);
  glm::vec2 pSize(parent.width, parent.height);
  glm::vec2 boxMin = pMin + r.anchorMin * pSize;
  glm::vec2 boxMax = pMin + r.anchorMax * pSize;
  glm::vec2 own = (boxMax - boxMin) + r.size * scale;
  glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * r.pivot + r.anchoredPosition * scale;
  glm::vec2 lo = pivotAt - own * r.pivot;  // y measured up from the parent's bottom
  ScreenRect out;
  out.x = lo.x;
  out.width = own.x;
  out.height = own.y;
  out.y = parent.y + parent.height - (lo.y + own.y);
  return out;
}

ScreenRect UIRect::screenRect(glm::vec2 windowPx) const {
  const GameObject& self = gameObject();
  ScreenRect window{0.0f, 0.0f, windowPx.x, windowPx.y};
  if (self.getComponent<Canvas>()) return window;
  Canvas* c = canvas();
  float scale = c ? c->scaleFactor(windowPx) : 1.0f;
  // This is the starting rectangle directly under a canvas; a parent with its own UIRect replaces
  // it below, so fullWindow has no effect deeper in the tree.
  ScreenRect parentRect = fullWindow ? window : safe_area::rectIn(windowPx);
  if (GameObject* p = self.parent(); p && !p->getComponent<Canvas>())
    if (auto* pr = p->getComponent<UIRect>()) parentRect = pr->screenRect(windowPx);
  return layoutInParent(*this, parentRect, scale);
}

ScreenRect UIRect::screenRect() const { return screenRect(glm::vec2(Input::viewportSize())); }

}  // namespace bl
