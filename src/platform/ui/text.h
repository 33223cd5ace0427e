#pragma once
/// Text: a label drawn with DejaVu Sans inside its object's UIRect.
///
/// The text is UTF-8 (invalid bytes show as U+FFFD); '\n' breaks lines and long
/// lines wrap at spaces to the rect's width. Glyphs are baked for the pixel size
/// actually drawn (fontSize * canvas scale), so text is crisp at every scale.
/// On a small window text is never drawn below kMinPixelSize (nor above its
/// own fontSize for that), so a phone-sized HUD still reads.
/// Every change of the text goes to the run report's labels list.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"

namespace bl {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  /// Sets the text; a change is recorded as (game time, object name, text).
  void setText(std::string text);

  /// Smallest drawn size of text, window pixels.
  static constexpr float kMinPixelSize = 14.0f;

  float fontSize = 32.0f;                   ///< reference pixels (em height)
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  ///< RGBA 0..1
  HAlign horizontal = HAlign::Center;
  VAlign vertical = VAlign::Middle;
  bool bold = false;
  /// Wrap long lines at spaces to the rect's width (else they run over).
  bool wrap = true;
  /// Extra line spacing factor (1 = the font's own line height).
  float lineSpacing = 1.0f;
  /// A text view: lines are moved up by scrollOffset (reference px) and only the
  /// lines wholly inside the rect are drawn. Lay such a label out with VAlign::Top.
  bool clipToRect = false;
  float scrollOffset = 0.0f;

 private:
  std::string text_;
};

}  // namespace bl
