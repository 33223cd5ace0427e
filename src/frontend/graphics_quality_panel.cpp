/*
 * Hands the choice to graphics_quality, then sets the marks from current().
 */
#include "frontend/graphics_quality_panel.h"

namespace bl {

void GraphicsQualityPanel::choose(GraphicsQuality q) {
  graphics_quality::choose(q);
  refresh();
}

void GraphicsQualityPanel::refresh() {
  // The enum value is the index: high lights mark 3.
  auto chosen = static_cast<size_t>(graphics_quality::current());
  for (size_t i = 0; i < chosenMarks.size(); ++i)
    if (GameObject* m = chosenMarks[i].get()) m->setActive(i == chosen);
}

}  // namespace bl
