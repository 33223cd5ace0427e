// Scene switching: loads now, at the end of the frame, or after two frames.
#include "engine.h"

#include "engine_internal.h"
#include "log.h"
#include "run_report.h"

namespace bl {

using namespace engine_detail;

// Only records the request, so the current scene runs on. A second valid call overwrites the
// first; an unknown index leaves an earlier request standing.
void Engine::loadScene(int buildIndex) {
  if (!sceneTable().byIndex(buildIndex)) {
    logError("no scene at build index ", buildIndex);
    return;
  }
  pendingScene_ = buildIndex;
}

bool Engine::loadScene(std::string_view name) {
  const SceneInfo* s = sceneTable().byName(name);
  if (!s) {
    logError("no scene named '", name, "'");
    return false;
  }
  loadScene(s->buildIndex);
  return true;
}

// The engine and the caller share one AsyncLoad. A further request puts a new one in pendingAsync_
// and leaves the earlier object's fields as they were.
std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  if (!sceneTable().byIndex(buildIndex)) {
    logError("no scene at build index ", buildIndex);
    return nullptr;
  }
  pendingAsync_ = std::make_shared<AsyncLoad>();
  pendingAsync_->buildIndex = buildIndex;
  pendingAsync_->framesLeft = 2;
  return pendingAsync_;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
  const SceneInfo* s = sceneTable().byName(name);
  if (!s) {
    logError("no scene named '", name, "'");
    return nullptr;
  }
  return loadSceneAsync(s->buildIndex);
}

void Engine::loadSceneNow(int buildIndex) { switchScene(buildIndex); }

std::string Engine::activeSceneName() const {
  const SceneInfo* s = sceneTable().byIndex(activeScene_);
  return s ? s->name : std::string();
}

// Checks the index before touching any object, so a bad one leaves the current scene whole.
void Engine::switchScene(int buildIndex) {
  const SceneInfo* info = sceneTable().byIndex(buildIndex);
  if (!info) {
    logError("no scene at build index ", buildIndex);
    return;
  }
  flushRemovals();
  // Newest roots first, so later objects (which may point at earlier ones) go first.
  for (size_t i = objects_.size(); i-- > 0;) {
    GameObject* o = objects_[i].get();
    // Slots can be empty. Objects with a parent are skipped whatever their own flag says: here
    // only a root's survivesSceneChange_ counts.
    if (o && !o->parent() && !o->survivesSceneChange_) destroyNow(*o);
  }
  // Set before build runs, so scene code asking for the active scene or the load count already
  // sees the new values.
  activeScene_ = buildIndex;
  ++sceneLoads_;
  logInfo("scene ", buildIndex, " (", info->name, ") entered");
  RunReport::recordScene(buildIndex, info->name, time_);
  if (info->build) info->build(*this);
}

}  // namespace bl
