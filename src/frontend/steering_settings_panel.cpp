/*
 * Each handler writes the store first and then calls refresh, which reads everything back. The
 * panel keeps no copy of its own, so it shows what the store accepted.
 */
#include "frontend/steering_settings_panel.h"

#include <string>

#include "shared/steering_settings.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace bl {

void SteeringSettingsPanel::chooseTilt() {
  steering::setUseButtons(false);
  refresh();
}

void SteeringSettingsPanel::chooseButtons() {
  steering::setUseButtons(true);
  refresh();
}

void SteeringSettingsPanel::sensitivityDown() {
  steering::setSensitivityPercent(steering::sensitivityPercent() - steering::kSensitivityStep);
  refresh();
}

void SteeringSettingsPanel::sensitivityUp() {
  steering::setSensitivityPercent(steering::sensitivityPercent() + steering::kSensitivityStep);
  refresh();
}

void SteeringSettingsPanel::refresh() {
  bool buttons = steering::useButtons();
  if (GameObject* m = tiltChosenMark.get()) m->setActive(!buttons);
  if (GameObject* m = buttonsChosenMark.get()) m->setActive(buttons);
  int p = steering::sensitivityPercent();
  if (Text* t = sensitivityLabel.get()) t->setText(std::to_string(p) + " %");
  if (UIRect* fill = sensitivityFill.get()) {
    // Measured from the minimum, not from zero: the fill is 0 wide at kMinSensitivity and barWidth
    // wide at kMaxSensitivity. Both sides are cast first, since an integer division would give 0
    // everywhere below the maximum.
    float share = static_cast<float>(p - steering::kMinSensitivity) /
                  static_cast<float>(steering::kMaxSensitivity - steering::kMinSensitivity);
    fill->size.x = barWidth * share;
  }
}

}  // namespace bl
