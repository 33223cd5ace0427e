#include "frontend/send_mail_script.h"

#include "frontend/frontend_config.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/open_uri.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace bl {

// The platform's mail escaping is this one: a space first becomes "+" and every
// "+" then "%20" (a literal plus was escaped to "%2b" on the way), which is a
// space straight to "%20".
std::string SendMailScript::MyEscapeURL(std::string_view URL) { return escapeUri(URL); }

std::string SendMailScript::mailUri(const std::string& address, std::string_view subject,
                                    std::string_view body) {
  return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void SendMailScript::SendEmail() {
  InputField* subject = subjectInputTxt.get();
  InputField* content = contentInputTxt.get();
  lastUri = mailUri(frontend_config::contactAddress(), subject ? subject->text() : std::string(),
                    content ? content->text() : std::string());
  bool asked = false;
  if (opener) {
    asked = opener(lastUri);
  } else if (Application::headless()) {
    logInfo("contact mail (headless, not opened): ", lastUri.substr(0, 120));
  } else {
    asked = openUri(lastUri);
  }
  if (!asked) logWarning("contact mail: the system did not take the mail URI");
  if (Text* status = statusLabel.get()) {
    status->setText(asked ? kSentText : notSentText(frontend_config::contactAddress()));
    status->color = asked ? sentColor : failedColor;
  }
}

std::string SendMailScript::notSentText(const std::string& address) {
  return "The mail app could not be opened. Write to " + address + ".";
}

void SendMailScript::update() {
  // Typing into a field uses the keyboard, but Escape still means back.
  if (back_.held()) gameObject().engine().loadScene("MainMenuScene");
}

}  // namespace bl
