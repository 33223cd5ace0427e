#pragma once
/// SendMailScript: the contact screen. The send button builds
///   "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(message)
/// and hands it to the platform's URI opener (on a phone the mail app opens with
/// the mail filled in). The fields are not checked: empty ones give empty values.
/// Then statusLabel says whether the mail app was asked to open, or that it
/// could not be (and where to write instead).
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "frontend/back_key.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class InputField;
class Text;

class SendMailScript : public Behaviour {
 public:
  Ref<InputField> subjectInputTxt;
  Ref<InputField> contentInputTxt;
  Ref<Text> statusLabel;  ///< says what Send did; may be empty
  glm::vec4 sentColor{1.0f};
  glm::vec4 failedColor{1.0f, 0.78f, 0.35f, 1.0f};

  /// What statusLabel says after a Send the system took / refused.
  static constexpr const char* kSentText = "Your mail app was asked to open this mail.";
  static std::string notSentText(const std::string& address);

  /// Bound to the send button.
  void SendEmail();
  /// UTF-8 bytes; a space becomes "%20"; control bytes, bytes above 126 and
  /// @&;:<>=?"'/\!#%+$,{}|^[]` become "%" and two lowercase hex digits.
  static std::string MyEscapeURL(std::string_view URL);
  /// The URI SendEmail hands on, for these field texts.
  static std::string mailUri(const std::string& address, std::string_view subject, std::string_view body);

  /// What opens the URI; the platform's opener by default (tests replace it).
  std::function<bool(const std::string&)> opener;
  /// The last URI built (for tests and the log).
  std::string lastUri;

 protected:
  void update() override;

 private:
  BackKeyHold back_;
};

}  // namespace bl
