/*
 * Counts checkpoints against a two-name memory. countCheckpoint() must run before
 * rememberCheckpoint(), or the new name would match itself and not count.
 */
#include "race/lap_rules.h"

namespace bl {

bool countCheckpoint(int& pointsPassed, const std::optional<std::string>& last,
                     const std::optional<std::string>& twoLast, const std::string& name) {
  if (last == name || twoLast == name) return false;
  ++pointsPassed;
  return true;
}

void rememberCheckpoint(std::optional<std::string>& last, std::optional<std::string>& twoLast,
                        const std::string& name) {
  twoLast = std::move(last);
  last = name;
}

}  // namespace bl
