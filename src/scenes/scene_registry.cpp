#include "scenes/scene_registry.h"

#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/scenes.h"
#include "platform/physics/physics_world.h"
#include "race/race_layers.h"
#include "scenes/cars_report.h"
#include "scenes/finish_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/winter_scene.h"

namespace bl {

namespace {
SceneOptions g_options;
constexpr int kFinishSceneIndex = 11;
}  // namespace

void registerScenes(const SceneOptions& options) {
  g_options = options;
  SceneTable& table = sceneTable();
  table.setBuilder(0, [](Engine& engine) { buildMainMenuScene(engine); });
  table.setBuilder(kWinterSceneIndex, [](Engine& engine) { buildWinterScene(engine); });
  table.setBuilder(kFinishSceneIndex, [](Engine& engine) { buildFinishScene(engine); });
  CarsReportRecorder::registerSection();
}

const SceneOptions& sceneOptions() { return g_options; }

void installSystems(Engine& engine) {
  PhysicsWorld::install(engine);
  // Before any scene exists, so setting the layer rules re-files nothing.
  if (PhysicsWorld* world = PhysicsWorld::of(engine)) applyRaceLayers(*world);
  AudioSystem::install(engine, Application::headless());
}

void uninstallSystems(Engine& engine) {
  AudioSystem::uninstall(engine);
  PhysicsWorld::uninstall(engine);
}

}  // namespace bl
