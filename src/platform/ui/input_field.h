#pragma once
/// InputField: a one- or multi-line text box typed into from the keyboard.
///
/// A completed press focuses the field: SDL text input starts (on a phone this
/// raises the on-screen keyboard) and the typed edits of each frame (Input::
/// textEdits) go to the caret. A press elsewhere, Return on a single-line field or
/// deactivation ends the editing (SDL text input stops, onEndEdit fires). The text
/// is UTF-8; the caret is a byte offset that always sits between code points.
/// textComponent shows the text, placeholder shows while the text is empty.
#include <string>

#include "platform/core/handle.h"
#include "platform/input/input.h"
#include "selectable.h"

namespace bl {

class Text;

class InputField : public Selectable {
 public:
  const std::string& text() const { return text_; }
  /// Replaces the text (caret to its end); a change fires onValueChanged.
  void setText(std::string text);
  /// Caret position as a byte offset into text().
  size_t caret() const { return caret_; }
  void setCaret(size_t byteOffset);

  /// Most code points the field takes; 0 = no limit.
  int characterLimit = 0;
  bool multiLine = false;
  Ref<Text> textComponent;
  Ref<Text> placeholder;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  bool isFocused() const;
  void focus();
  void unfocus();
  /// Applies one edit (what the keyboard dispatch does with Input::textEdits()).
  void applyEdit(const TextEdit& edit);

  void activate() override { focus(); }

  /// The field that has the keyboard, or nullptr.
  static InputField* focused();

 protected:
  void onDisable() override;
  void deselected() override;

 private:
  void changed();
  void showText();
  std::string text_;
  size_t caret_ = 0;
};

}  // namespace bl
