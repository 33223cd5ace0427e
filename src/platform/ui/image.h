#pragma once
/// Image: a filled rounded rectangle, optionally with a named icon on top
/// (platform/ui/icons.h; the game registers its icons).
///
/// Panels are Images. An Image blocks pointer presses to what lies below it
/// (raycastTarget), so a pause panel shields the HUD buttons under it.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"

namespace bl {

class Image : public Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};         ///< fill, RGBA 0..1 (alpha 0: icon only)
  float cornerRadius = 0.0f;                       ///< reference pixels
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< RGBA; alpha 0 draws no outline
  float outlineWidth = 0.0f;                       ///< reference pixels
  /// Name of the icon drawn in iconColor inside the rect; empty draws none.
  std::string icon;
  glm::vec4 iconColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< RGBA 0..1
  /// Icon size as a fraction of the smaller rect side.
  float iconScale = 0.6f;
  /// Multiplied into color when drawn; buttons set it for pressed/disabled looks.
  glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
  /// Takes pointer presses (and keeps them from what lies below).
  bool raycastTarget = true;
};

}  // namespace bl
