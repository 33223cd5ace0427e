/*
 * Keeps a marker on the current entry of a list and steps to the next entry when a tagged collider
 * enters the trigger.
 */
#include "race/tracker_script.h"

#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace bl {

void TrackerScript::update() {
  if (MarkTracker < 0 || MarkTracker >= static_cast<int>(Marks.size())) return;
  GameObject* marker = TheMarker.get();
  GameObject* mark = Marks[MarkTracker].get();
  if (marker && mark) marker->transform().setPosition(mark->transform().position());
}

void TrackerScript::onTriggerEnter(const TriggerContact& contact) {
  if (!contact.other || !contact.other->compareTag("Dreamcar01Track")) return;
  // Another collider of the same passage may report in the same step.
  if (Time::time() < restUntil_) return;
  startSequence(advanceMark());
}

Sequence TrackerScript::advanceMark() {
  auto* box = gameObject().getComponent<BoxCollider>();
  // The collider may be destroyed during the one-second wait, so it is looked up again through
  // this Ref afterwards.
  Ref<BoxCollider> guard(box);
  if (box) box->setEnabled(false);
  restUntil_ = Time::time() + 1.0;
  // With ten marks index 9 wraps to 0; an empty list counts as ten, which avoids a modulo by zero.
  int count = Marks.empty() ? 10 : static_cast<int>(Marks.size());
  MarkTracker = (MarkTracker + 1) % count;
  co_await waitSeconds(1.0f);
  if (auto* b = guard.get()) b->setEnabled(true);
}

}  // namespace bl
