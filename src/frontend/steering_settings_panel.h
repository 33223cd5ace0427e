#pragma once
/// SteeringSettingsPanel: the settings screen's steering rows, the choice of
/// tilt or on-screen buttons and the tilt sensitivity stepper, kept in step with
/// the store (steering_settings.h).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class Text;
class UIRect;

class SteeringSettingsPanel : public Behaviour {
 public:
  Ref<GameObject> tiltChosenMark;     ///< shown while tilt steering is chosen
  Ref<GameObject> buttonsChosenMark;  ///< shown while button steering is chosen
  Ref<Text> sensitivityLabel;         ///< "100 %"
  Ref<UIRect> sensitivityFill;        ///< its width shows the sensitivity on the bar
  float barWidth = 300.0f;            ///< reference px of the full bar

  void chooseTilt();
  void chooseButtons();
  void sensitivityDown();
  void sensitivityUp();
  /// Shows what the store holds.
  void refresh();

 protected:
  void start() override { refresh(); }
};

}  // namespace bl
