// Timed sequences: started by behaviours, resumed each frame when their wait is over.
#include "engine.h"

#include <algorithm>

#include "engine_internal.h"
#include "log.h"

namespace bl {

using namespace engine_detail;

namespace {
/// From when the sequence pass must look at a sequence suspended on `w`.
double wakeAt(const SequenceWait& w) { return w.kind == SequenceWait::Kind::Seconds ? w.untilTime : -kForever; }
}  // namespace

void WaitSecondsAwaiter::await_suspend(Sequence::Handle h) const noexcept {
  auto& w = h.promise().wait;
  w.kind = SequenceWait::Kind::Seconds;
  w.untilTime = Engine::current().time() + seconds;
}

void NextFrameAwaiter::await_suspend(Sequence::Handle h) const noexcept {
  auto& w = h.promise().wait;
  w.kind = SequenceWait::Kind::Frame;
  w.afterFrame = Engine::current().frameCount();
}

SequenceId Engine::startSequence(Behaviour& owner, Sequence sequence) {
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyPending_) {
    logWarning("sequence not started: object '", owner.gameObject().name(), "' is inactive");
    return 0;
  }
  auto rec = std::make_unique<SequenceRecord>();
  rec->id = nextSequenceId_++;
  rec->owner = &owner;
  rec->ownerToken = owner.lifeToken();
  rec->handle = sequence.release();
  if (!rec->handle) return 0;
  SequenceRecord* r = rec.get();
  SequenceId id = r->id;
  const size_t index = sequences_.size();
  sequences_.push_back(std::move(rec));
  sequenceWakeAt_.push_back(-kForever);
  // Run at once up to the first wait. The record may move (vector growth), but
  // the unique_ptr keeps r stable.
  r->running = true;
  r->handle.resume();
  r->running = false;
  if (r->handle.done() || r->stopped) {
    r->handle.destroy();
    r->handle = {};
    r->stopped = true;
    return id;
  }
  sequenceWakeAt_[index] = wakeAt(r->handle.promise().wait);
  return id;
}

void Engine::stopSequence(Behaviour& owner, SequenceId id) {
  for (auto& r : sequences_)
    if (r && r->id == id && r->owner == &owner) r->stopped = stopsDuringPass_ = true;
}

void Engine::stopAllSequences(Behaviour& owner) {
  for (auto& r : sequences_)
    if (r && r->owner == &owner) r->stopped = stopsDuringPass_ = true;
}

int Engine::runningSequenceCount(const Behaviour& owner) const {
  int n = 0;
  for (auto& r : sequences_)
    if (r && r->owner == &owner && !r->stopped && r->handle) ++n;
  return n;
}

int Engine::liveSequenceCount() const {
  int n = 0;
  for (auto& r : sequences_)
    if (r && !r->stopped && r->handle) ++n;
  return n;
}

void Engine::freeSequence(size_t index) {
  std::unique_ptr<SequenceRecord>& slot = sequences_[index];
  if (slot->handle) slot->handle.destroy();
  slot.reset();
  sequenceWakeAt_[index] = kForever;
  ++sequenceHoles_;
}

void Engine::runSequences() {
  const size_t n = sequences_.size();
  const double now = time_ + kWaitEpsilon;
  const uint64_t deaths = Component::destroyedCount();
  // Sequences still in their waits are passed over, unless something was
  // stopped or removed since the last pass: then each is looked at, in order.
  bool lookAtAll = stopsDuringPass_ || deaths != sequenceDeathsSeen_;
  sequenceDeathsSeen_ = deaths;
  // A resumed sequence, or a freed one's locals, may stop others or remove objects.
  auto noteChanges = [&] {
    lookAtAll = lookAtAll || stopsDuringPass_ || Component::destroyedCount() != deaths;
  };
  for (size_t i = 0; i < n; ++i) {
    if (!lookAtAll) {
      const double* wake = sequenceWakeAt_.data();
      while (i < n && wake[i] > now) ++i;
      if (i == n) break;
    }
    SequenceRecord* r = sequences_[i].get();
    if (!r) continue;
    if (r->stopped || !r->handle || !r->ownerToken->alive) {
      // Finished, stopped or orphaned before this pass: free it now.
      freeSequence(i);
      noteChanges();
      continue;
    }
    auto& w = r->handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case SequenceWait::Kind::Seconds: due = now >= w.untilTime; break;
      case SequenceWait::Kind::Frame: due = frameCount_ > w.afterFrame; break;
      case SequenceWait::Kind::None: due = true; break;
    }
    if (!due) continue;
    w.kind = SequenceWait::Kind::None;
    r->running = true;
    r->handle.resume();
    r->running = false;
    // The resume may have grown the lists: index again.
    if (r->handle.done())
      freeSequence(i);
    else
      sequenceWakeAt_[i] = wakeAt(r->handle.promise().wait);
    noteChanges();
  }
  // Sequences stopped during the pass go at its end, as a sequence's stop takes
  // effect at its next suspension (never one that is running).
  if (stopsDuringPass_) {
    stopsDuringPass_ = false;
    for (size_t i = 0; i < sequences_.size(); ++i) {
      SequenceRecord* r = sequences_[i].get();
      if (r && !r->running && (r->stopped || !r->ownerToken->alive)) freeSequence(i);
    }
  }
  // Compact now and then: most frames free one sequence or none.
  if (sequenceHoles_ * 2 > sequences_.size() || (sequenceHoles_ > 0 && sequences_.size() < 16)) {
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i)
      if (sequences_[i]) {
        sequences_[kept] = std::move(sequences_[i]);
        sequenceWakeAt_[kept] = sequenceWakeAt_[i];
        ++kept;
      }
    sequences_.resize(kept);
    sequenceWakeAt_.resize(kept);
    sequenceHoles_ = 0;
  }
}

}  // namespace bl
