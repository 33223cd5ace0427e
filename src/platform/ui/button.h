#pragma once
/// Button: a Selectable whose completed press (or click() from code) fires onClick.
#include "selectable.h"

namespace bl {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  /// Fires onClick when interactable and live; headless code and tests call it.
  void click();
  void activate() override { click(); }
};

}  // namespace bl
