#pragma once
/// Procedural icons drawn with the batcher's shapes (internal).
#include <glm/glm.hpp>

#include "image.h"

namespace bl {

class UiBatcher;

/// Draws `icon` centred at `center` (window px) filling a square of `size` px.
void drawIcon(UiBatcher& batch, Icon icon, glm::vec2 center, float size, glm::vec4 color);

}  // namespace bl
