/*
 * Lays out the contact screen: a card with subject and message fields, a Send button and a note
 * beside it. SendMailScript, placed on the screen's logic object, holds references to the fields
 * and the note, and the button's click calls it. The fields must exist before the script is wired
 * to them.
 */
#include "frontend/frontend_config.h"
#include "frontend/send_mail_script.h"
#include "platform/core/engine.h"
#include "scenes/menu_kit.h"
#include "scenes/menu_scenes.h"
#include "scenes/palette.h"

namespace bl {

using namespace palette;

void buildContactScene(Engine&) {
  MenuScreen screen = makeMenuScreen("ContactCanvas", "CONTACT US",
                                     "Write to " + frontend_config::contactAddress(), "MainMenuScene");
  GameObject& canvas = *screen.canvas;
  Image& cardImage = makeMenuCard(canvas, "ContactCard", UiLayout::centered({0, -50}, {900, 420}));
  GameObject& card = cardImage.gameObject();

  makeLabel(card, "SubjectCaption", UiLayout::corner({0, 1}, {40, 24}, {300, 40}), "Subject", 28.0f, kSnow,
            HAlign::Left);
  InputField& subject = makeInputField(card, "SubjectInput", UiLayout::corner({0.5f, 1}, {0, 66}, {820, 64}),
                                       "What is it about?");
  subject.characterLimit = 120;
  makeLabel(card, "MessageCaption", UiLayout::corner({0, 1}, {40, 140}, {300, 40}), "Message", 28.0f, kSnow,
            HAlign::Left);
  InputField& message = makeInputField(card, "MessageInput", UiLayout::corner({0.5f, 1}, {0, 182}, {820, 130}),
                                       "Your message", true);
  message.characterLimit = 2000;
  // The outline is drawn on the field's own background image; a field without one is left as it
  // is.
  for (InputField* f : {&subject, &message})
    if (Image* bg = f->gameObject().getComponent<Image>()) outlineWhenSelected(*f, *bg);

  Button& send = makeMenuButton(card, "SendButton", "Send", UiLayout::corner({1, 0}, {40, 28}, {260, 76}),
                                kAccent, 34.0f);
  // Says what Send did once it is pressed.
  Text& note = makeLabel(card, "SendNote", UiLayout::corner({0, 0}, {40, 28}, {520, 76}),
                         "Send opens your mail app with the mail filled in.", 24.0f, kMuted, HAlign::Left);

  auto& mail = (*screen.logic).addComponent<SendMailScript>();
  mail.subjectInputTxt = subject;
  mail.contentInputTxt = message;
  mail.statusLabel = note;
  mail.sentColor = kSnow;
  mail.failedColor = kWarning;
  // The click handler captures a handle by value, not the local reference, and checks it on each
  // click, so a click after the script is gone does nothing.
  Ref<SendMailScript> m(mail);
  send.onClick += [m] {
    if (SendMailScript* s = m.get()) s->SendEmail();
  };
}

}  // namespace bl
