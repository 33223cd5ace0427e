#include "scenes/scene_registry.h"

#include "platform/core/engine.h"

namespace bl {

namespace {
SceneOptions g_options;
}

void registerScenes(const SceneOptions& options) { g_options = options; }
const SceneOptions& sceneOptions() { return g_options; }
void installSystems(Engine&) {}
void uninstallSystems(Engine&) {}

}  // namespace bl
