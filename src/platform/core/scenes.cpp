/*
 * Stores scenes in a vector indexed by build index, so a lookup by index is direct while byName()
 * scans. The setters grow the vector through slot(), and entries skipped by that growth keep
 * buildIndex -1, which the readers treat as undefined.
 */
#include "scenes.h"

namespace bl {

SceneInfo& SceneTable::slot(int buildIndex) {
  // Setting index 5 in an empty table makes six entries, with 0 to 4 left as gaps.
  if (static_cast<size_t>(buildIndex) >= scenes_.size()) scenes_.resize(static_cast<size_t>(buildIndex) + 1);
  SceneInfo& s = scenes_[static_cast<size_t>(buildIndex)];
  s.buildIndex = buildIndex;
  return s;
}

void SceneTable::setBuilder(int buildIndex, SceneBuilder builder) {
  if (buildIndex >= 0) slot(buildIndex).build = std::move(builder);
}

void SceneTable::setName(int buildIndex, std::string name) {
  if (buildIndex >= 0) slot(buildIndex).name = std::move(name);
}

// The result points into the vector, so a setter that grows the table invalidates it.
const SceneInfo* SceneTable::byIndex(int buildIndex) const {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes_.size()) return nullptr;
  const SceneInfo& s = scenes_[static_cast<size_t>(buildIndex)];
  return s.buildIndex == buildIndex ? &s : nullptr;
}

std::vector<SceneInfo> SceneTable::all() const {
  std::vector<SceneInfo> out;
  for (const SceneInfo& s : scenes_)
    if (s.buildIndex >= 0) out.push_back(s);
  return out;
}

const SceneInfo* SceneTable::byName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.buildIndex >= 0 && s.name == name) return &s;
  return nullptr;
}

SceneTable& sceneTable() {
  static SceneTable table;
  return table;
}

}  // namespace bl
