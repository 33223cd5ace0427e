#pragma once
/// ControlsCardOnce: before a player's first race the controls card shows over
/// the start with the race paused; its button resumes the race and the store
/// remembers (keys::ControlsCardSeen) that it was read.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ClickEventsScript;
class Selectable;

class ControlsCardOnce : public Behaviour {
 public:
  Ref<ClickEventsScript> clicks;
  Ref<GameObject> card;      ///< full-screen panel, inactive until shown
  Ref<Selectable> goButton;  ///< selected when the card shows, so Return or pad A starts
  /// Off for runs nobody watches (headless, autopilot, timed or scripted runs),
  /// whose races must not wait for a tap.
  bool enabledForThisRun = true;

  /// Bound to the card's button.
  void dismiss();

 protected:
  void update() override;

 private:
  bool decided_ = false;
};

}  // namespace bl
