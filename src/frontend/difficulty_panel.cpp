/*
 * Passes a picked difficulty on, then sets the marks from the current one, pairing marks and rows
 * by index.
 */
#include "frontend/difficulty_panel.h"

namespace bl {

void DifficultyPanel::choose(Difficulty d) {
  difficulty::choose(d);
  refresh();
}

void DifficultyPanel::refresh() {
  const Difficulty chosen = difficulty::current();
  const auto rows = difficulty::rows();
  for (size_t i = 0; i < chosenMarks.size() && i < rows.size(); ++i)
    if (GameObject* m = chosenMarks[i].get()) m->setActive(rows[i].level == chosen);
}

}  // namespace bl
