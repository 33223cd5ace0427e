#include "scenes.h"

namespace bl {

SceneTable::SceneTable() {
  // Build index -> name. Builders are set by the scene wiring.
  static const char* kNames[kSceneCount] = {
      "MainMenuScene",  "PrivacyScene",   "ContactScene",  "SettingsScene",
      "GameModeScene",  "ChooseCarScene", "ChooseGroundScene", "WinterScene",
      "AutumnScene",    "SpringScene",    "SummerScene",   "FinishScene"};
  for (int i = 0; i < kSceneCount; ++i) scenes_.push_back({i, kNames[i], {}});
}

void SceneTable::setBuilder(int buildIndex, SceneBuilder builder) {
  if (buildIndex >= 0 && buildIndex < kSceneCount) scenes_[buildIndex].build = std::move(builder);
}

void SceneTable::setName(int buildIndex, std::string name) {
  if (buildIndex >= 0 && buildIndex < kSceneCount) scenes_[buildIndex].name = std::move(name);
}

const SceneInfo* SceneTable::byIndex(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= kSceneCount) return nullptr;
  return &scenes_[buildIndex];
}

const SceneInfo* SceneTable::byName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

SceneTable& sceneTable() {
  static SceneTable table;
  return table;
}

}  // namespace bl
