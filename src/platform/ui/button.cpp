/*
 * Passes a click on to onClick, silently dropping it while the button cannot respond.
 */
#include "button.h"

namespace bl {

void Button::click() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.invoke();
}

}  // namespace bl
