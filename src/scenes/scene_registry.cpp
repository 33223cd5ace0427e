/*
 * Connects scene indices to the functions that build them, and sets up the engine systems those
 * scenes run on. registerScenes() stores the run's options, names the indices and gives the table
 * its builders; a builder runs later, when its scene is built, and can read the options through
 * sceneOptions(). installSystems() works on one engine and is separate from the table.
 */
#include "scenes/scene_registry.h"

#include "platform/audio/audio_system.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/scenes.h"
#include "platform/core/startup_timeline.h"
#include "frontend/scene_index.h"
#include "icons/game_icons.h"
#include "platform/net/net_system.h"
#include "platform/physics/physics_world.h"
#include "race/race_layers.h"
#include "scenes/ads_wiring.h"
#include "scenes/cars_report.h"
#include "scenes/finish_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/menu_scenes.h"
#include "scenes/ground_table.h"
#include "scenes/ground_scene.h"
#include "scenes/tournament_result_scene.h"
#include "sounds/game_clips.h"

namespace bl {

namespace {
// Holds the defaults until registerScenes() copies the caller's options in.
SceneOptions g_options;
}  // namespace

void nameGameScenes() {
  // The position in scene::Names is the build index, so the names must stay in index order.
  for (int i = 0; i < scene::Count; ++i) sceneTable().setName(i, scene::Names[i]);
}

void registerScenes(const SceneOptions& options) {
  g_options = options;
  nameGameScenes();
  SceneTable& table = sceneTable();
  table.setBuilder(scene::MainMenu, [](Engine& engine) { buildMainMenuScene(engine); });
  table.setBuilder(scene::Privacy, [](Engine& engine) { buildPrivacyScene(engine); });
  table.setBuilder(scene::Contact, [](Engine& engine) { buildContactScene(engine); });
  table.setBuilder(scene::Settings, [](Engine& engine) { buildSettingsScene(engine); });
  table.setBuilder(scene::GameMode, [](Engine& engine) { buildGameModeScene(engine); });
  table.setBuilder(scene::Garage, [](Engine& engine) { buildGarageScene(engine); });
  table.setBuilder(scene::GroundChoice, [](Engine& engine) { buildGroundChoiceScene(engine); });
  // The grounds share one builder and differ by file. The lambda captures the file member itself,
  // not the loop variable, because it runs after the loop has ended.
  for (const GroundEntry& ground : kGrounds)
    table.setBuilder(ground.buildIndex,
                     [file = ground.file](Engine& engine) { buildGroundScene(engine, file); });
  table.setBuilder(scene::Finish, [](Engine& engine) { buildFinishScene(engine); });
  table.setBuilder(scene::TournamentResult, [](Engine& engine) { buildTournamentResultScene(engine); });
  icons::registerGameIcons();
  CarsReportRecorder::registerSection();
}

// Returns a reference to the stored options, so a later registerScenes() changes what a holder of
// it sees.
const SceneOptions& sceneOptions() { return g_options; }

void installSystems(Engine& engine) {
  PhysicsWorld::install(engine);
  // Before any scene exists, so setting the layer rules re-files nothing.
  if (PhysicsWorld* world = PhysicsWorld::of(engine)) applyRaceLayers(*world);
  startup_timeline::mark("physics installed");
  // Headless runs are passed on here, so the audio system knows of them from its installation.
  AudioSystem::install(engine, Application::headless());
  prepareGameMusic();
  startup_timeline::mark("audio installed");
  NetSystem::install(engine);
  installAds(engine);
  startup_timeline::mark("net and ads installed");
}

// Takes audio down before physics, the reverse of the order in installSystems().
void uninstallSystems(Engine& engine) {
  AudioSystem::uninstall(engine);
  PhysicsWorld::uninstall(engine);
}

}  // namespace bl
