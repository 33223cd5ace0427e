#pragma once
/// Toggle: an on/off switch; a completed press flips it.
///
/// checkmark (optional) is shown exactly while the toggle is on.
#include <string>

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
  /// Texts targetLabel shows while on and while off, so the label always says
  /// the state; both empty leave the label as it is.
  void setStateTexts(std::string onText, std::string offText);

  void activate() override { setIsOn(!isOn_); }

 private:
  void showState();
  bool isOn_ = true;
  std::string onText_, offText_;
};

}  // namespace bl
