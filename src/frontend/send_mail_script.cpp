#include "frontend/send_mail_script.h"

#include "frontend/frontend_config.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/open_uri.h"
#include "platform/ui/input_field.h"

namespace bl {

std::string SendMailScript::MyEscapeURL(std::string_view URL) {
  static constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(URL.size() * 3);
  for (char c : URL) {
    auto b = static_cast<unsigned char>(c);
    if (b == ' ') {
      out += '+';
    } else if (b < 32 || b > 126 || kEscaped.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  // A literal plus was escaped above, so every plus left is a space.
  std::string spaced;
  spaced.reserve(out.size());
  for (char c : out) {
    if (c == '+') spaced += "%20";
    else spaced += c;
  }
  return spaced;
}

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
