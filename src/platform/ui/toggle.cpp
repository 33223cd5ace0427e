/*
 * Holds the on/off state and mirrors it into the checkmark and label, whichever setter was used.
 */
#include "toggle.h"

#include "text.h"

namespace bl {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  showState();
  // Fired last, so listeners find the checkmark and label already updated.
  onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showState();
}

void Toggle::setStateTexts(std::string onText, std::string offText) {
  onText_ = std::move(onText);
  offText_ = std::move(offText);
  showState();
}

void Toggle::showState() {
  if (GameObject* mark = checkmark.get()) mark->setActive(isOn_);
  // With just one text set, the other state blanks the label.
  if (onText_.empty() && offText_.empty()) return;
  if (Text* label = targetLabel.get()) label->setText(isOn_ ? onText_ : offText_);
}

}  // namespace bl
