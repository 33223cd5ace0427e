/*
 * Both setters store the state before showing it; setIsOn() ignores repeats and notifies last.
 */
#include "toggle.h"

namespace bl {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  showCheckmark();
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showCheckmark();
}

void Toggle::showCheckmark() {
  if (GameObject* mark = checkmark.get()) mark->setActive(isOn_);
}

}  // namespace bl
