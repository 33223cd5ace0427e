/*
 * Maps icon names to drawing functions and runs them with a pen that scales unit coordinates to
 * pixels. The pen's methods scale positions, widths, radii and borders alike by half the icon's
 * size, so a drawer's proportions hold at any size.
 */
#include "icons.h"

#include <map>
#include <set>

#include "platform/core/log.h"
#include "ui_batcher.h"

namespace bl {

void IconPen::line(float x0, float y0, float x1, float y1, float width) const {
  batch.line(at(x0, y0), at(x1, y1), width * half, color);
}

void IconPen::box(float cx, float cy, float hw, float hh, float radius, float border) const {
  batch.roundedRect(at(cx, cy), glm::vec2(hw, hh) * half, radius * half, color, border * half);
}

void IconPen::disc(float cx, float cy, float r, float border) const {
  batch.circle(at(cx, cy), r * half, color, border * half);
}

void IconPen::tri(float x0, float y0, float x1, float y1, float x2, float y2) const {
  batch.triangle(at(x0, y0), at(x1, y1), at(x2, y2), color);
}

namespace {

void checkMark(const IconPen& p) {
  const float w = 0.16f * 1.3f;
  p.line(-0.6f, 0.0f, -0.15f, 0.45f, w);
  p.line(-0.15f, 0.45f, 0.65f, -0.5f, w);
}

struct IconLibrary {
  // The transparent std::less<> allows lookups by string_view without building a string.
  std::map<std::string, IconDrawer, std::less<>> drawers{{kCheckIcon, checkMark}};
  std::set<std::string, std::less<>> reportedMissing;
};

IconLibrary& library() {
  // Built on first use, so icons can be registered even during static initialisation.
  static IconLibrary lib;
  return lib;
}

}  // namespace

void registerIcon(std::string name, IconDrawer draw) { library().drawers[std::move(name)] = draw; }

bool hasIcon(std::string_view name) { return library().drawers.count(name) > 0; }

void drawIcon(UiBatcher& batch, std::string_view name, glm::vec2 center, float size, glm::vec4 color) {
  if (name.empty()) return;
  IconLibrary& lib = library();
  auto it = lib.drawers.find(name);
  // A null drawer counts as a missing icon.
  if (it == lib.drawers.end() || !it->second) {
    if (lib.reportedMissing.emplace(name).second) logWarning("ui: no icon called ", name);
    return;
  }
  // Size 40 gives half = 20, so unit point (0.5, -0.5) lands 10 px right of and 10 px above the
  // centre.
  it->second(IconPen{batch, center, size * 0.5f, color});
}

}  // namespace bl
