/*
 * Loads the named scene while the back key counts as held, and logs a load that is refused.
 */
#include "frontend/back_to_scene_script.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

void BackKeyLoadsScene::update() {
  if (!back_.held()) return;
  if (!gameObject().engine().loadScene(sceneName_)) logError("back key: no scene named ", sceneName_);
}

}  // namespace bl
