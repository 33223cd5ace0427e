#pragma once
/// ButtonTextColorChangeScript: the first label on its button (or the button's
/// children) turns opaque black while the button is selected and opaque white
/// when it is deselected, so the button picked with the keyboard, a pad or a
/// press shows it.
#include "platform/core/behaviour.h"

namespace bl {

class Text;

class ButtonTextColorChangeScript : public Behaviour {
 public:
  void OnSelect();
  void OnDeselect();

 protected:
  void onEnable() override;

 private:
  Text* label() const;
  bool hooked_ = false;
};

}  // namespace bl
