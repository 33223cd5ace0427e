/*
 * Sets the resume button once at start from the stored tournament flag, then lets a click load the
 * stored ground. Both the start check and a click that finds no valid ground end in disableResume,
 * while update handles only the back key.
 */
#include "frontend/main_menu_script.h"

#include "frontend/quit_question.h"
#include "frontend/scene_index.h"
#include "shared/store_keys.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bl {

void MainMenuScript::start() {
  if (Prefs::getInt(keys::TournamentDone) == -1) {
    if (GameObject* b = resumeButton.get())
      if (auto* button = b->getComponent<Button>()) button->setInteractable(true);
    return;
  }
  disableResume();
}

void MainMenuScript::disableResume() {
  if (GameObject* b = resumeButton.get())
    if (auto* button = b->getComponent<Button>()) button->setInteractable(false);
  if (GameObject* t = resumeButtonTxt.get())
    if (auto* label = t->getComponent<Text>()) label->color = {kGreyLevel, kGreyLevel, kGreyLevel, 1.0f};
}

void MainMenuScript::resumeClick() {
  int ground = Prefs::getInt(keys::GroundNameIndex);
  int index = scene::groundSceneIndex(ground);
  // groundSceneIndex gives -1 outside 1..4, so a stored 0 or 5 greys the button, while 2 loads
  // build index 8.
  if (index < 0) {
    logDiag("resume: no tournament position (", ground, ")");
    disableResume();
    return;
  }
  gameObject().engine().loadSceneAsync(index);
}

void MainMenuScript::update() {
  // Only a press made on this screen quits: a hold carried over from the screen
  // that led back here must not end the game.
  if (!Input::backKeyDown()) return;
  // With a question wired, the key opens or closes it and never reaches the quit below.
  if (QuitQuestion* question = quitQuestion.get()) {
    question->isOpen() ? question->answerNo() : question->ask();
    return;
  }
  logInfo("back key on the main menu: quitting");
  Application::quit();
}

}  // namespace bl
