/*
 * Edits a UTF-8 string at a byte caret and tracks which single field has the keyboard through the
 * UI registry. Edits come in through applyEdit(), and each one that alters the text ends in
 * changed(), which refreshes the labels before it tells the listeners. focus() and unfocus() pair
 * the registry entry with SDL's text input, and losing the selection or being disabled also ends
 * the editing.
 */
#include "input_field.h"

#include "platform/sdl/sdl_library.h"

#include "platform/core/object.h"
#include "text.h"
#include "ui_registry.h"
#include "ui_rect.h"
#include "platform/core/utf8.h"

namespace bl {

namespace {

// SDL's text input exists only with a window; headless runs and tests skip it.
void setKeyboard(bool on, const InputField* field) {
  if (sdl::wasInit(SDL_INIT_VIDEO) == 0) return;
  if (!on) {
    sdl::api().StopTextInput();
    return;
  }
  // The field's rect tells SDL where typing happens, so it is set before text input starts.
  if (auto* r = field->gameObject().getComponent<UIRect>()) {
    ScreenRect s = r->screenRect();
    SDL_Rect area{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.width),
                  static_cast<int>(s.height)};
    sdl::api().SetTextInputRect(&area);
  }
  sdl::api().StartTextInput();  // raises the on-screen keyboard on a phone
}

// Typed text keeps printable characters only; line breaks only in multi-line fields.
std::string printable(std::string_view in, bool multiLine) {
  std::string out;
  for (char c : in) {
    auto b = static_cast<unsigned char>(c);
    // Bytes of 128 and above pass, which keeps multi-byte UTF-8 characters whole; control bytes
    // and DEL are dropped.
    if (b >= 32 && b != 127)
      out += c;
    else if (multiLine && c == '\n')
      out += c;
  }
  return out;
}

}  // namespace

void InputField::setText(std::string text) {
  if (characterLimit > 0) text = std::string(utf8::prefix(text, static_cast<size_t>(characterLimit)));
  caret_ = text.size();
  // Setting the same text still moves the caret and refreshes the labels, but fires no
  // onValueChanged.
  if (text == text_) {
    showText();
    return;
  }
  text_ = std::move(text);
  changed();
}

void InputField::setCaret(size_t byteOffset) { caret_ = utf8::alignToBoundary(text_, byteOffset); }

bool InputField::isFocused() const { return uiRegistry().focused.get() == this; }

InputField* InputField::focused() { return uiRegistry().focused.get(); }

void InputField::focus() {
  if (!interactable() || !isActiveAndEnabled() || isFocused()) return;
  // The former field ends first, so its onEndEdit fires before this one is registered as focused.
  if (InputField* other = focused()) other->unfocus();
  uiRegistry().focused = Ref<InputField>(this);
  caret_ = text_.size();
  select();
  setKeyboard(true, this);
}

void InputField::unfocus() {
  if (!isFocused()) return;
  // Cleared before onEndEdit fires, so a handler sees the field unfocused, and calling unfocus()
  // from it does nothing.
  uiRegistry().focused.reset();
  setKeyboard(false, this);
  onEndEdit.invoke(text_);
}

void InputField::applyEdit(const TextEdit& edit) {
  caret_ = utf8::alignToBoundary(text_, caret_);
  switch (edit.kind) {
    case TextEdit::Kind::Insert: {
      std::string add = printable(edit.text, multiLine);
      if (characterLimit > 0) {
        // With a limit of 10 and 8 code points present, room is 2 and a longer insert is cut to
        // that. The min() stops the unsigned subtraction from wrapping when the text already
        // exceeds the limit.
        size_t room = static_cast<size_t>(characterLimit) -
                      std::min<size_t>(utf8::length(text_), characterLimit);
        add = std::string(utf8::prefix(add, room));
      }
      if (add.empty()) return;
      text_.insert(caret_, add);
      caret_ += add.size();
      changed();
      return;
    }
    case TextEdit::Kind::Backspace: {
      if (caret_ == 0) return;
      size_t from = utf8::previousBoundary(text_, caret_);
      text_.erase(from, caret_ - from);
      caret_ = from;
      changed();
      return;
    }
    case TextEdit::Kind::Delete: {
      if (caret_ >= text_.size()) return;
      size_t to = utf8::nextBoundary(text_, caret_);
      text_.erase(caret_, to - caret_);
      changed();
      return;
    }
    case TextEdit::Kind::Left: caret_ = utf8::previousBoundary(text_, caret_); return;
    case TextEdit::Kind::Right: caret_ = utf8::nextBoundary(text_, caret_); return;
    case TextEdit::Kind::Home: caret_ = 0; return;
    case TextEdit::Kind::End: caret_ = text_.size(); return;
    case TextEdit::Kind::Submit:
      // The line break goes through Insert, so it obeys the character limit and fires
      // onValueChanged like typed text.
      if (multiLine)
        applyEdit({TextEdit::Kind::Insert, "\n"});
      else
        unfocus();
      return;
  }
}

void InputField::onDisable() {
  unfocus();
  Selectable::onDisable();
}

void InputField::deselected() { unfocus(); }

void InputField::changed() {
  showText();
  onValueChanged.invoke(text_);
}

void InputField::showText() {
  if (Text* t = textComponent.get()) t->setText(text_);
  // A placeholder on the field's own object is left alone, since hiding it would deactivate the
  // field too.
  if (Text* p = placeholder.get())
    if (&p->gameObject() != &gameObject()) p->gameObject().setActive(text_.empty());
}

}  // namespace bl
