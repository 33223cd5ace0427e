#pragma once
/// DifficultyPanel: the settings screen's difficulty row, one button a
/// difficulty (Easy, Normal, Hard) with a mark under the chosen one, kept in
/// step with the store (shared/difficulty.h).
#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "shared/difficulty.h"

namespace bl {

class DifficultyPanel : public Behaviour {
 public:
  /// Shown while its difficulty is chosen, easiest first.
  std::array<Ref<GameObject>, 3> chosenMarks;

  /// Stores the choice; the next race is raced at it.
  void choose(Difficulty d);
  /// Shows what this run races at.
  void refresh();

 protected:
  void start() override { refresh(); }
};

}  // namespace bl
