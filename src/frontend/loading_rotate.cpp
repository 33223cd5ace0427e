/*
 * Turns the object in timed steps; the flag drops before the wait, so update cannot start
 * overlapping sequences.
 */
#include "frontend/loading_rotate.h"

#include "platform/core/object.h"

namespace bl {

void LoadingRotate::update() {
  if (isTrueFlagged) startSequence(rotateStep());
}

Sequence LoadingRotate::rotateStep() {
  isTrueFlagged = false;
  co_await waitSeconds(0.1f);
  transform().rotate({0.0f, 0.0f, -30.0f}, Space::World);
  isTrueFlagged = true;
}

}  // namespace bl
