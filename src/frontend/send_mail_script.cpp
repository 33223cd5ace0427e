#include "frontend/send_mail_script.h"

#include "frontend/frontend_config.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/open_uri.h"
#include "platform/ui/input_field.h"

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
  if (opener) {
    opener(lastUri);
  } else if (Application::headless()) {
    logInfo("contact mail (headless, not opened): ", lastUri.substr(0, 120));
  } else {
    openUri(lastUri);
  }
}

void SendMailScript::update() {
  // Typing into a field uses the keyboard, but Escape still means back.
  if (back_.held()) gameObject().engine().loadScene("MainMenuScene");
}

}  // namespace bl
