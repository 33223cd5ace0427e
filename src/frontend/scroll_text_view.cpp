/*
 * Scrolls a label by changing its scrollOffset, kept in reference pixels. Wheel, menu keys and
 * drags all go through scrollBy, which clamps to maxOffset, so the range is worked out afresh on
 * each move. update rechecks the buttons first, then takes input.
 */
#include "frontend/scroll_text_view.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace bl {

void ScrollTextView::start() {
  if (Text* t = label.get()) {
    t->clipToRect = true;
    t->vertical = VAlign::Top;
  }
  showButtonsIfTheTextOverflows();
}

float ScrollTextView::maxOffset() const {
  Text* t = label.get();
  auto* rect = t ? t->gameObject().getComponent<UIRect>() : nullptr;
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return 0.0f;
  glm::vec2 window(Input::viewportSize());
  // The screen height is divided by the canvas scale to match the text height: at scale 2 a 600 px
  // view is 300 units, so a 500 unit text scrolls by up to 200.
  float viewHeight = rect->screenRect(window).height / canvas->scaleFactor(window);
  return std::max(0.0f, Ui::textHeight(*t) - viewHeight);
}

void ScrollTextView::scrollBy(float referencePx) {
  if (Text* t = label.get()) t->scrollOffset = std::clamp(t->scrollOffset + referencePx, 0.0f, maxOffset());
}

void ScrollTextView::toTop() {
  if (Text* t = label.get()) t->scrollOffset = 0.0f;
}

void ScrollTextView::showButtonsIfTheTextOverflows() {
  Text* t = label.get();
  const glm::ivec2 viewport = Input::viewportSize();
  if (!t || (t->text().size() == shownForTextBytes_ && viewport == shownForViewport_)) return;
  shownForTextBytes_ = t->text().size();
  shownForViewport_ = viewport;
  // An overflow of half a unit or less counts as fitting.
  const bool overflows = maxOffset() > 0.5f;
  for (GameObject* b : {upButton.get(), downButton.get()})
    if (b) b->setActive(overflows);
  if (!overflows) t->scrollOffset = 0.0f;
}

void ScrollTextView::update() {
  Text* t = label.get();
  if (!t || !t->isActiveAndEnabled()) return;
  showButtonsIfTheTextOverflows();
  if (float wheel = Input::mouseWheel(); wheel != 0.0f) scrollBy(-wheel * step);
  if (Input::getButtonDown("MenuUp")) scrollBy(-step);
  if (Input::getButtonDown("MenuDown")) scrollBy(step);

  // A drag that began inside the view moves the lines with the finger.
  auto* rect = t->gameObject().getComponent<UIRect>();
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!canvas) return;
  glm::vec2 window(Input::viewportSize());
  ScreenRect r = rect->screenRect(window);
  float scale = canvas->scaleFactor(window);
  bool held = false;
  for (const Pointer& p : Input::pointers()) {
    // Tested on the press position, so a drag goes on when the finger leaves the view.
    if (!p.held || !r.contains(p.pressPosition)) continue;
    held = true;
    // A drag's first frame measures from the press point, so movement already made counts: pressed
    // at y 400, now at 380, scale 2 scrolls by 10.
    if (!dragging_) lastDragY_ = p.pressPosition.y;
    if (scale > 0.0f) scrollBy((lastDragY_ - p.position.y) / scale);
    lastDragY_ = p.position.y;
    break;
  }
  dragging_ = held;
}

}  // namespace bl
