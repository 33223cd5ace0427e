#pragma once
/// QuitQuestion: "Quit Brisklane?" with Yes and No, so the game never ends on
/// a stray press. The main menu's back key and Exit button open it, and so
/// does the Exit button of a race's pause panel; Yes quits the app
/// (ClickEventsScript::doExitGame, which also gives back the game time a pause
/// stopped), No or the back key again closes it. It opens with No selected, so
/// Return alone does not quit; No gives the selection back to the element that
/// had it before.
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

 private:
  Ref<Selectable> selectedBefore_;  // given the selection back on No
};

}  // namespace bl
