#pragma once
/// PauseKeys: Escape (the back key) and P (or the pad's Start) pause a race and,
/// pressed again, resume it, through the scene's ClickEventsScript. While the
/// quit question is open over the pause panel they close it first. While
/// paused, Return or pad A presses the selected panel button (MenuNavigation
/// does that).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ClickEventsScript;
class QuitQuestion;
class Selectable;

class PauseKeys : public Behaviour {
 public:
  Ref<ClickEventsScript> clicks;
  Ref<GameObject> pausePanel;
  /// While this object is shown (the first-race controls card), the keys leave
  /// the pause alone: the card is dismissed with its own button.
  Ref<GameObject> blocker;
  /// Selected when the keys pause, so Return or pad A resumes at once.
  Ref<Selectable> resumeButton;
  /// "Quit Brisklane?", asked by the panel's Exit; may be empty.
  Ref<QuitQuestion> quitQuestion;

 protected:
  void update() override;
};

}  // namespace bl
