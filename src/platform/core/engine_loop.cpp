// The loop: creation steps, fixed physics steps and the frame.
#include "engine.h"

#include <algorithm>

#include "engine_internal.h"

namespace bl {

using namespace engine_detail;

void Engine::runDueStarts() {
  // Starts made due by a creation step (objects it built) run in the same pass.
  while (!dueStarts_.empty()) {
    std::vector<Behaviour*> due;
    due.swap(dueStarts_);
    for (Behaviour* b : due) {
      // Cleared before the check, so a behaviour switched off in the meantime is queued again at
      // its next enabling.
      b->startQueued_ = false;
      if (b->started_ || !b->isActiveAndEnabled()) continue;
      // Set before the call, so start() switching itself off and on cannot queue a second start.
      b->started_ = true;
      b->start();
    }
  }
}

void Engine::runFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += Time_kFixed();
  runDueStarts();
  // The count is fixed up front and entries are read by index, since a callback may append
  // behaviours and reallocate the list.
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->noFixedUpdate_ && b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
  }
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->simulate(Time_kFixed());
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->deliverEvents();
  ++physicsSteps_;
  inFixedStep_ = false;
}

void Engine::frame(float realDt) {
  ++frameCount_;
  unscaledDeltaTime_ = std::clamp(realDt, 0.0f, 0.1f);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
  // Time left over carries on: two frames of 1/60 s give 0.0333, so one step runs and 0.0133
  // stays. At time scale 1 the 0.1 s cap limits a frame to five steps.
  while (accumulator_ >= Time_kFixed() - kWaitEpsilon) {
    accumulator_ -= Time_kFixed();
    runFixedStep();
  }
  runDueStarts();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->noUpdate_ && b->started_ && b->isActiveAndEnabled()) b->update();
  }
  runSequences();
  for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->lateFrame();
  flushRemovals();

  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    pendingScene_ = -1;
    pendingAsync_.reset();
    switchScene(idx);
  } else if (pendingAsync_) {
    if (--pendingAsync_->framesLeft <= 0) {
      // The local copy keeps the load alive for its done flag; clearing the member first lets a
      // load requested during the switch stay pending.
      auto load = pendingAsync_;
      pendingAsync_.reset();
      switchScene(load->buildIndex);
      load->done = true;
    }
  }
  // Compact the behaviour list now and then; removals leave holes.
  if (behaviours_.size() > 64) {
    size_t holes = std::count(behaviours_.begin(), behaviours_.end(), nullptr);
    if (holes * 2 > behaviours_.size())
      behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  }
  if (objects_.size() > 64 && liveObjects_ * 2 < objects_.size()) {
    std::vector<std::unique_ptr<GameObject>> packed;
    packed.reserve(liveObjects_);
    for (auto& o : objects_)
      if (o) {
        // destroyNow finds an object by its slot, so the slot must follow the move.
        o->slot_ = packed.size();
        packed.push_back(std::move(o));
      }
    objects_.swap(packed);
  }
}

}  // namespace bl
