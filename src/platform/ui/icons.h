#pragma once
/// Icons by name: the game registers a drawer for each of its icons; an Image
/// names the icon it shows (Image::icon). The engine holds no icons but the
/// toggle's check mark ("check"), which its own widget draws.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace bl {

class UiBatcher;

/// What an icon drawer draws with: shapes in a unit box (x and y from -1 to 1,
/// y down) that the pen scales to the icon's square.
struct IconPen {
  UiBatcher& batch;
  glm::vec2 center;  ///< window px
  float half;        ///< px per unit
  glm::vec4 color;

  glm::vec2 at(float x, float y) const { return center + glm::vec2(x, y) * half; }
  void line(float x0, float y0, float x1, float y1, float width) const;
  /// A rounded box (a frame of `border` units when border > 0).
  void box(float cx, float cy, float hw, float hh, float radius, float border = 0.0f) const;
  /// A disc (a ring of `border` units when border > 0).
  void disc(float cx, float cy, float r, float border = 0.0f) const;
  void tri(float x0, float y0, float x1, float y1, float x2, float y2) const;
  /// The same pen in another colour.
  IconPen withColor(glm::vec4 c) const { return {batch, center, half, c}; }
};

using IconDrawer = void (*)(const IconPen& pen);

/// Registers (or replaces) the drawer of the icon called `name`.
void registerIcon(std::string name, IconDrawer draw);
bool hasIcon(std::string_view name);
/// Draws the icon `name` centred at `center` (window px) filling a square of
/// `size` px. An empty name draws nothing; an unknown one draws nothing and is
/// logged once.
void drawIcon(UiBatcher& batch, std::string_view name, glm::vec2 center, float size, glm::vec4 color);

/// The toggle's check mark, the one icon the engine draws itself.
inline constexpr const char* kCheckIcon = "check";

}  // namespace bl
