/*
 * Builds a modal yes/no dialog: a dim layer over the whole window, a card on it, and two buttons.
 * The QuitQuestion script sits on the dim layer, and the buttons only pass the answer on to it
 * through a Ref. The caller opens the dialog with ask().
 */
#include "scenes/quit_question_panel.h"

#include "frontend/quit_question.h"
#include "scenes/menu_kit.h"
#include "scenes/palette.h"

namespace bl {

// The dim layer takes every tap, so the keys and the pointer reach only Yes and
// No while it is open.
QuitQuestion& buildQuitQuestion(GameObject& parent) {
  using namespace palette;
  Image& dim = makePanel(parent, "QuitQuestion", UiLayout::wholeWindow(), {0.0f, 0.0f, 0.0f, 0.6f}, 0.0f);
  GameObject& panel = dim.gameObject();
  Image& card = makeMenuCard(panel, "QuitCard", UiLayout::centered({0, 0}, {560, 280}));
  card.outlineColor = kRowLine;
  card.outlineWidth = 2.0f;
  Text& ask = makeLabel(card.gameObject(), "QuitText", UiLayout::corner({0.5f, 1.0f}, {0, 40}, {500, 70}),
                        "Quit Brisklane?", 48.0f, glm::vec4(1.0f));
  ask.bold = true;
  Button& yes = makeMenuButton(card.gameObject(), "QuitYesBtn", "Yes", UiLayout::centered({-130, -60}, {220, 88}),
                               kSecondary, 36.0f);
  Button& no = makeMenuButton(card.gameObject(), "QuitNoBtn", "No", UiLayout::centered({130, -60}, {220, 88}),
                              kAccent, 36.0f);
  auto& question = panel.addComponent<QuitQuestion>();
  // The script's panel is the very object it sits on, which is switched off below, so ask() has to
  // be called from outside, as the main menu's Exit button does.
  question.panel = panel;
  question.noButton = no;
  Ref<QuitQuestion> ref(question);
  yes.onClick += [ref] {
    if (QuitQuestion* q = ref.get()) q->answerYes();
  };
  no.onClick += [ref] {
    if (QuitQuestion* q = ref.get()) q->answerNo();
  };
  panel.setActive(false);
  return question;
}

}  // namespace bl
