#pragma once
/// The scene table: build indices, each with a name and a builder that makes the
/// scene's objects. The engine holds no scenes of its own: the game defines
/// each index (its names and builders; see the game's scene wiring). Loading a scene removes every object that is not
/// marked to survive scene changes and calls the new scene's builder.
///
/// loadScene(): the switch happens at the end of the current frame (after the
/// removals), so the new scene's first frame is the next one.
/// loadSceneAsync(): frames go on while the scene "loads"; the switch happens at
/// the end of the second frame after the request, so the loading indicator is
/// drawn at least once. A later load request replaces a pending one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  SceneBuilder build;  // may be empty: the scene has no objects yet
};

/// Progress of an asynchronous load.
struct AsyncLoad {
  int buildIndex = -1;
  bool done = false;
  int framesLeft = 0;
  float progress() const { return done ? 1.0f : 0.9f * (1.0f - framesLeft / 2.0f); }
};

class SceneTable {
 public:
  /// Sets the builder of one build index (0 or more), defining the index if it
  /// was not yet; a negative index is ignored.
  void setBuilder(int buildIndex, SceneBuilder builder);
  /// Names one build index, defining it if it was not yet.
  void setName(int buildIndex, std::string name);
  /// The defined scene at `buildIndex`, else null.
  const SceneInfo* byIndex(int buildIndex) const;
  const SceneInfo* byName(std::string_view name) const;
  /// Every defined scene, by build index.
  std::vector<SceneInfo> all() const;

 private:
  SceneInfo& slot(int buildIndex);
  std::vector<SceneInfo> scenes_;  ///< by build index; buildIndex -1 marks a gap
};

/// The one table of the run, filled in by the game's scene wiring at start-up.
SceneTable& sceneTable();

}  // namespace bl
