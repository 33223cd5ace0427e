/*
 * Shows and hides the question panel and moves the selection with it. ask remembers the selected
 * element, answerNo gives it back, and answerYes quits through clicks when that is set, else
 * directly.
 */
#include "frontend/quit_question.h"

#include "frontend/click_events_script.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace bl {

void QuitQuestion::ask() {
  // Asking again while open must not record the No button as the element to return to.
  if (!isOpen()) selectedBefore_ = Ui::selected();
  if (GameObject* p = panel.get()) p->setActive(true);
  if (Selectable* no = noButton.get()) no->select();
}

void QuitQuestion::answerYes() {
  logInfo("quit confirmed");
  if (GameObject* p = panel.get()) p->setActive(false);
  if (ClickEventsScript* c = clicks.get())
    c->doExitGame();
  else
    Application::quit();
}

void QuitQuestion::answerNo() {
  if (GameObject* p = panel.get()) p->setActive(false);
  if (Selectable* before = selectedBefore_.get()) before->select();
  selectedBefore_ = nullptr;
}

bool QuitQuestion::isOpen() const {
  const GameObject* p = panel.get();
  return p && p->activeInHierarchy();
}

}  // namespace bl
