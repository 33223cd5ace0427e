/*
 * Runs a timed sequence from start() that waits kSeconds and then loads the privacy scene.
 */
#include "frontend/splash_script.h"

#include "frontend/scene_index.h"
#include "platform/core/engine.h"

namespace bl {

void SplashScript::start() { startSequence(showThenLeave()); }

Sequence SplashScript::showThenLeave() {
  co_await waitSeconds(kSeconds);
  gameObject().engine().loadScene(scene::Privacy);
}

}  // namespace bl
