#pragma once
/// QuitQuestion: "Quit Brisklane?" with Yes and No over the main menu, so the
/// game never ends on a stray press. The main menu's back key and its Exit
/// button open it; Yes quits the app (ClickEventsScript::doExitGame), No or the
/// back key again closes it. It opens with No selected, so Return alone does
/// not quit.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ClickEventsScript;
class Selectable;

class QuitQuestion : public Behaviour {
 public:
  Ref<GameObject> panel;         ///< the question over the screen; hidden until asked
  Ref<Selectable> noButton;      ///< selected when the question opens
  Ref<ClickEventsScript> clicks;  ///< quits the app

  void ask();
  void answerYes();
  void answerNo();
  bool isOpen() const;
};

}  // namespace bl
