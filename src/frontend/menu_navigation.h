#pragma once
/// MenuNavigation: the keyboard and gamepad way through a screen's buttons.
///
/// Arrows or the d-pad move the selection to the nearest usable element in that
/// direction (the first press selects the top-left one); Tab and Shift+Tab step
/// through them in reading order; Return or pad A presses the selected one
/// (a button clicks, a toggle flips, a text field takes the keyboard). Elements
/// hidden, not interactable, or covered by something that takes presses (a
/// panel, the loading shade) are passed over. While a text field has the
/// keyboard, the arrows and Return are its own.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class Selectable;

class MenuNavigation : public Behaviour {
 public:
  /// Only elements under this object are navigated; empty: the whole screen.
  Ref<GameObject> scope;

  /// Usable elements now, in reading order (top to bottom, left to right).
  std::vector<Selectable*> candidates() const;
  /// Moves the selection one step in a screen direction (x right, y down);
  /// returns the newly selected element or nullptr when none lies that way.
  Selectable* move(float dx, float dy);
  /// Steps through candidates() (+1 next, -1 previous), wrapping round.
  Selectable* step(int direction);
  /// Presses the selected element, as a completed tap would.
  void submit();

 protected:
  void update() override;

 private:
  bool typingLastFrame_ = false;
};

}  // namespace bl
