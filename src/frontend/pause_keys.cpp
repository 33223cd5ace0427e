/*
 * Gives each press to one taker: a shown blocker, then an open question, then the pause itself.
 */
#include "frontend/pause_keys.h"

#include "frontend/click_events_script.h"
#include "frontend/quit_question.h"
#include "platform/input/input.h"
#include "platform/ui/selectable.h"

namespace bl {

void PauseKeys::update() {
  if (!Input::backKeyDown() && !Input::getButtonDown("Pause")) return;
  ClickEventsScript* c = clicks.get();
  if (!c) return;
  if (GameObject* b = blocker.get(); b && b->activeInHierarchy()) return;
  // Tested before isPaused: the question lies over a paused race, which the same press would
  // otherwise resume.
  if (QuitQuestion* question = quitQuestion.get(); question && question->isOpen()) {
    question->answerNo();
    return;
  }
  if (c->isPaused) {
    c->ReplayGame(pausePanel.get());
    return;
  }
  c->PauseGame(pausePanel.get());
  if (Selectable* resume = resumeButton.get()) resume->select();
}

}  // namespace bl
