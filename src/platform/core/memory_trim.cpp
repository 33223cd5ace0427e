/*
 * Keeps one process-wide table of callbacks that free memory and runs them in a single sweep.
 */
#include "platform/core/memory_trim.h"

#include <map>

namespace bl {

namespace {
struct Trimmer {
  std::string what;
  std::function<size_t()> drop;
};
struct Trimmers {
  // Ids only grow, so key order is the order of registration.
  std::map<int, Trimmer> byId;
  int next = 1;
};
Trimmers& trimmers() {
  static Trimmers t;
  return t;
}
}  // namespace

int addMemoryTrimmer(std::string what, std::function<size_t()> drop) {
  Trimmers& t = trimmers();
  int id = t.next++;
  t.byId[id] = {std::move(what), std::move(drop)};
  return id;
}

void removeMemoryTrimmer(int id) { trimmers().byId.erase(id); }

std::vector<TrimmedMemory> trimMemory() {
  std::vector<TrimmedMemory> out;
  auto copy = trimmers().byId;  // a trimmer may remove itself
  // A trimmer removed by an earlier one during this sweep still runs, from the copy.
  for (auto& [id, t] : copy) out.push_back({t.what, t.drop()});
  return out;
}

}  // namespace bl
