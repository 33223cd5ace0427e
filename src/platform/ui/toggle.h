#pragma once
/// Toggle: an on/off switch; a completed press flips it.
///
/// checkmark (optional) is shown exactly while the toggle is on.
#include "platform/core/object.h"
#include "selectable.h"

namespace bl {

class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  /// Sets the state; a change fires onValueChanged(newState).
  void setIsOn(bool on);
  /// Sets the state without firing onValueChanged (scene set-up).
  void setIsOnWithoutNotify(bool on);
  UiEvent<bool> onValueChanged;
  /// The object shown while on (the tick), or empty.
  Ref<GameObject> checkmark;

  void activate() override { setIsOn(!isOn_); }

 private:
  void showCheckmark();
  bool isOn_ = true;
};

}  // namespace bl
