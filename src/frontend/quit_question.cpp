#include "frontend/quit_question.h"

#include "frontend/click_events_script.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"

namespace bl {

void QuitQuestion::ask() {
  if (GameObject* p = panel.get()) p->setActive(true);
  if (Selectable* no = noButton.get()) no->select();
}

void QuitQuestion::answerYes() {
  logInfo("quit confirmed on the main menu");
  if (GameObject* p = panel.get()) p->setActive(false);
  if (ClickEventsScript* c = clicks.get())
    c->doExitGame();
  else
    Application::quit();
}

void QuitQuestion::answerNo() {
  if (GameObject* p = panel.get()) p->setActive(false);
}

bool QuitQuestion::isOpen() const {
  const GameObject* p = panel.get();
  return p && p->activeInHierarchy();
}

}  // namespace bl
