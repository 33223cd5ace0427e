#pragma once
/// The engine: owns the scene objects, runs the loop, keeps time and scenes.
///
/// One frame (frame(dt)), in this order:
///   1. fixed physics steps: scaled time is added to an accumulator, and for each
///      whole 0.02 s: due creation steps, fixedUpdate() of every live behaviour,
///      systems' simulate(), systems' deliverEvents() (trigger/collision hooks);
///   2. due creation steps, then update() of every live behaviour;
///   3. the timed-sequence pass;
///   4. systems' lateFrame();
///   5. removals queued this frame: removed components first (each hears
///      onDisable, then onDestroy); then each removed object's subtree leaves
///      the hierarchy whole (onDisable, parents before children), hears
///      onDestroy children before parents, and is freed; removals queued by
///      those hooks are flushed the same way; then a pending scene switch.
/// Input comes before frame() and rendering after it; the window loop owns both.
///
/// Calls walk a snapshot, so behaviours added during a pass run from the next
/// pass on, and removed ones are skipped. Finds walk objects in creation order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "behaviour.h"
#include "engine_system.h"
#include "time.h"
#include "object.h"
#include "scenes.h"

namespace bl {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine made last and not yet destroyed.
  static Engine& current();
  static bool exists();

  // ---- objects
  GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
  /// Removes the object and its children at the end of the frame.
  void destroy(GameObject& object);
  /// First active object with this name (creation order), or nullptr.
  GameObject* find(std::string_view name) const;
  /// First active object with this tag (creation order), or nullptr.
  GameObject* findWithTag(std::string_view tag) const;
  /// Every active object with this tag, in creation order.
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// Every object alive now (active or not), in creation order.
  std::vector<GameObject*> allObjects() const;
  /// The first component of type T on any object alive now (creation order),
  /// or nullptr: a scene-wide service found once, at a creation step.
  template <class T>
  T* firstComponentOfType() const {
    for (GameObject* o : allObjects())
      if (T* c = o->getComponent<T>()) return c;
    return nullptr;
  }
  /// Keeps a root object (and its children) through scene changes.
  void dontDestroyOnLoad(GameObject& object);

  // ---- loop
  /// Runs one frame of `realDt` unscaled seconds (capped at 0.1 s).
  void frame(float realDt);
  void addSystem(EngineSystem* system);
  void removeSystem(EngineSystem* system);

  // ---- time (see time.h)
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  float deltaTime() const { return inFixedStep_ ? Time_kFixed() : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  double realTime() const;
  uint64_t frameCount() const { return frameCount_; }
  uint64_t physicsStepCount() const { return physicsSteps_; }
  /// Scaled time of the current sequence pass (what waits compare to).
  double sequenceClock() const { return time_; }

  // ---- scenes
  void loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  /// Switches to a scene now (start-up, tests). Not from inside a pass.
  void loadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  /// A load asked for (at once or in the background) has not switched yet.
  bool sceneLoadPending() const { return pendingScene_ >= 0 || pendingAsync_ != nullptr; }
  std::string activeSceneName() const;
  /// Number of scene switches so far (each load counts, reloads too).
  int sceneLoadCount() const { return sceneLoads_; }

  // ---- internals used by objects, behaviours and sequences
  void tagChanged(GameObject& object, const std::string& oldTag);
  void behaviourBecameLive(Behaviour& b);
  void objectLeftHierarchy(GameObject& object);
  SequenceId startSequence(Behaviour& owner, Sequence sequence);
  void stopSequence(Behaviour& owner, SequenceId id);
  void stopAllSequences(Behaviour& owner);
  int runningSequenceCount(const Behaviour& owner) const;
  void forgetBehaviour(Behaviour& b);
  void queueComponentRemoval(Component& c);
  /// Timed sequences alive now, over all behaviours.
  int liveSequenceCount() const;

 private:
  static float Time_kFixed() { return 0.02f; }
  struct SequenceRecord;
  void runDueStarts();
  void runFixedStep();
  void runSequences();
  void freeSequence(size_t index);
  void flushRemovals();
  void destroyNow(GameObject& object);
  void switchScene(int buildIndex);
  void unregister(GameObject& object);

  uint64_t nextObjectId_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null after removal
  std::vector<GameObject*> pendingRemoval_;
  std::vector<Component*> pendingComponentRemoval_;
  std::vector<Behaviour*> behaviours_;  // creation order; null after removal
  std::vector<Behaviour*> dueStarts_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<SequenceRecord>> sequences_;
  // Beside each sequence: the time from which the pass must look at it (the end
  // of its wait; -inf for frame waits and stopped ones, +inf for a freed slot).
  std::vector<double> sequenceWakeAt_;
  size_t sequenceHoles_ = 0;         // freed slots in sequences_
  uint64_t sequenceDeathsSeen_ = 0;  // Component::destroyedCount() when the last pass began
  uint64_t nextSequenceId_ = 1;
  bool stopsDuringPass_ = false;  // a stop since the last sequence pass ended
  size_t liveObjects_ = 0;

  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  bool inFixedStep_ = false;
  uint64_t frameCount_ = 0;
  uint64_t physicsSteps_ = 0;
  double realStart_ = 0.0;

  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::shared_ptr<AsyncLoad> pendingAsync_;
  int sceneLoads_ = 0;
  Engine* previous_ = nullptr;
};

// Short forms for game code.
inline GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr) {
  return Engine::current().createObject(std::move(name), parent);
}
inline void destroy(GameObject& object) { Engine::current().destroy(object); }
inline GameObject* findWithTag(std::string_view tag) { return Engine::current().findWithTag(tag); }
inline std::vector<GameObject*> findAllWithTag(std::string_view tag) {
  return Engine::current().findAllWithTag(tag);
}
inline GameObject* findObject(std::string_view name) { return Engine::current().find(name); }

}  // namespace bl
