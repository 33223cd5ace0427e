/*
 * Each step clears isTrueFlaged before its wait, so update cannot start another until the turn is
 * done.
 */
#include "frontend/loading_rotate.h"

#include "platform/core/object.h"

namespace bl {

void LoadingRotate::update() {
  if (isTrueFlaged) startSequence(rotateStep());
}

Sequence LoadingRotate::rotateStep() {
  isTrueFlaged = false;
  co_await waitSeconds(0.1f);
  transform().rotate({0.0f, 0.0f, -30.0f}, Space::World);
  isTrueFlaged = true;
}

}  // namespace bl
