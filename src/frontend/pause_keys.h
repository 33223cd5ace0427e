#pragma once
/// PauseKeys: Escape (the back key) and P (or the pad's Start) pause a race and,
/// pressed again, resume it, through the scene's ClickEventsScript. While paused,
/// Return or pad A presses the selected panel button (MenuNavigation does that).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ClickEventsScript;

class PauseKeys : public Behaviour {
 public:
  Ref<ClickEventsScript> clicks;
  Ref<GameObject> pausePanel;
  /// While this object is shown (the first-race controls card), the keys leave
  /// the pause alone: the card is dismissed with its own button.
  Ref<GameObject> blocker;

 protected:
  void update() override;
};

}  // namespace bl
