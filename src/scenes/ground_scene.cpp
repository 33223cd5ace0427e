/*
 * Assembles a race on one ground. The ground is built first, because the start grid, cameras,
 * award boxes, finish line and music all read the layout it returns. Each helper creates its
 * objects and hands back pointers or references, which buildGroundScene then ties together. The
 * player's car builder, the three regular enemy places, the release object and the finish camera
 * are created inactive, so their fields can be filled in several steps. The countdown holds the
 * player's builder and the release object, and the release object in turn holds the enemy places.
 */
#include "scenes/ground_scene.h"

#include <chrono>

#include "cars/cars_bodies_change_script.h"
#include "cars/enemy_cars_bodies_script.h"
#include "cars/sky_rotate_script.h"
#include "frontend/click_events_script.h"
#include "frontend/quit_question.h"
#include "platform/audio/audio_source.h"
#include "sounds/game_clips.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "race/car_control_active.h"
#include "race/change_started_camera.h"
#include "race/countdown.h"
#include "race/race_finish.h"
#include "platform/physics/collider.h"
#include "cars/create_random_num_script.h"
#include "scenes/ads_wiring.h"
#include "scenes/cars/camera_rigs.h"
#include "scenes/cars/car_hud.h"
#include "scenes/cars/car_templates.h"
#include "scenes/cars_report.h"
#include "scenes/combat/combat_scene.h"
#include "scenes/data_folder.h"
#include "scenes/ground/ground_builder.h"
#include "scenes/hud/pause_on_focus_loss.h"
#include "scenes/hud/race_controls.h"
#include "scenes/hud/race_hud.h"
#include "scenes/race_autopilot.h"
#include "scenes/race_scene_kit.h"
#include "scenes/race_train.h"
#include "scenes/scene_registry.h"

namespace bl {

namespace {

/// An inactive object at a start place (position and facing of the grid slot).
GameObject& startPlace(const std::string& name, const GroundPlace& place, bool active) {
  GameObject& o = createObject(name);
  o.transform().setPositionAndRotation(place.position, place.rotation);
  o.setActive(active);
  return o;
}

// Pointers shared between the build steps. The struct itself lasts only as long as
// buildGroundScene, so nothing may keep a reference to it; components are given the objects it
// points to.
struct StartGrid {
  GameObject* sceneObjects = nullptr;  // carries CreateRandomNumScript and scene-wide behaviours
  GameObject* myPlace = nullptr;
  GameObject* bodies = nullptr;  // carries CarsBodiesChangeScript, inactive until 0.5 s
  GameObject* enemyPlaces[3] = {};
  std::vector<GameObject*> extraEnemyPlaces;  // benchmark fields only
};

StartGrid buildStartGrid(const GroundLayout& ground) {
  StartGrid g;
  g.sceneObjects = &createObject("SceneGameObjects");
  g.myPlace = &startPlace("MyCarPlace", ground.myCarPlace, true);
  g.bodies = &createObject("CarsBodiesChangeObject");
  // Switched off before its component is added: the fields are filled at the end of this function,
  // and brakeManager only later, once the car HUD exists.
  g.bodies->setActive(false);

  auto& draw = g.sceneObjects->addComponent<CreateRandomNumScript>();
  // Stays disabled while its three enemy places are unset; they exist only after the loop below.
  draw.setEnabled(false);
  for (int i = 0; i < 3; ++i) {
    GameObject& place = startPlace(std::string(EnemyCarsBodiesScript::kPlaceNames[static_cast<size_t>(i)]), ground.enemyPlaces[static_cast<size_t>(i)], false);
    auto& builder = place.addComponent<EnemyCarsBodiesScript>();
    builder.WayProgressObject = ground.circuit;
    builder.aiPace = ground.aiPace;
    builder.enemyCarTemplates = carTemplates(CarRole::Enemy);
    g.enemyPlaces[i] = &place;
  }
  // A benchmark's extra enemies: models in turn, built at once and held on the
  // grid until the release, like the others.
  const int extra = std::min(sceneOptions().extraEnemyCars, kRearGridPlaces);
  // The cap keeps i inside the ground's rear grid places. With no extra cars asked for, the loop
  // does not run and the list stays empty.
  for (int i = 0; i < extra; ++i) {
    GameObject& place = startPlace("ExtraEnemyPlace" + std::to_string(i + 1), ground.rearGrid[static_cast<size_t>(i)], true);
    auto& builder = place.addComponent<EnemyCarsBodiesScript>();
    builder.WayProgressObject = ground.circuit;
    builder.aiPace = ground.aiPace;
    builder.enemyCarTemplates = carTemplates(CarRole::Enemy);
    // Deals the models out in turn: with three templates, places 0 to 4 get models 0, 1, 2, 0, 1.
    // The remainder needs at least one enemy template.
    builder.body_rnd = i % static_cast<int>(builder.enemyCarTemplates.size());
    g.extraEnemyPlaces.push_back(&place);
  }
  draw.carEnemyPlace1 = g.enemyPlaces[0];
  draw.carEnemyPlace2 = g.enemyPlaces[1];
  draw.carEnemyPlace3 = g.enemyPlaces[2];

  auto& mine = g.bodies->addComponent<CarsBodiesChangeScript>();
  mine.placeOfMyCarObject = g.myPlace;
  mine.theSceneGameObjects = g.sceneObjects;
  mine.myCarTemplates = carTemplates(CarRole::MyCar);
  return g;
}

/// The countdown with its sounds; returns it so the release can be wired.
Countdown& buildCountdown(const StartGrid& grid, const RaceHud& hud, GameObject& firstCamera,
                          GameObject* lastCube, GameObject& release, AudioSource& music) {
  GameObject& o = createObject("Countdown");
  auto& countdown = o.addComponent<Countdown>();
  countdown.CountDownObject = hud.CountDownObject;
  // Two audio sources sit on this one object, so each field keeps the source made for its own
  // clip; a lookup by type could not tell them apart.
  countdown.GetReady = &o.addComponent<AudioSource>(clip(ClipId::CountdownTick));
  countdown.GoAudio = &o.addComponent<AudioSource>(clip(ClipId::StartSound));
  countdown.LevelMusic = &music;
  countdown.CarBodiesChangeObject = grid.bodies;
  countdown.CarActiveManager = &release;
  countdown.firstCamera = &firstCamera;
  countdown.lastCube = lastCube;
  return countdown;
}

/// Binds the pause button, the panel's three buttons and window focus to the
/// scene's ClickEventsScript; Exit asks "Quit Brisklane?" before it quits.
void wirePause(const RaceHud& hud, ClickEventsScript& clicks) {
  // The handlers outlive this call, so they copy Refs instead of capturing the parameters by
  // reference, and test the pause handler on each press.
  Ref<ClickEventsScript> c = &clicks;
  Ref<GameObject> panel = hud.pausePanel;
  hud.pauseButton->onClick += [c, panel] {
    if (c) c->PauseGame(panel.get());
  };
  hud.resumeButton->onClick += [c, panel] {
    if (c) c->ReplayGame(panel.get());
  };
  hud.mainMenuButton->onClick += [c] {
    if (c) c->PausePanelBackMainMenu();
  };
  Ref<QuitQuestion> question = hud.quitQuestion;
  // The question needs the handler too, because the Exit button below only opens the question and
  // leaves the answer to it.
  if (QuitQuestion* q = question.get()) q->clicks = c;
  // Without a question panel Exit quits at once through the handler, so the button still works.
  hud.exitButton->onClick += [c, question] {
    if (QuitQuestion* q = question.get())
      q->ask();
    else if (c)
      c->doExitGame();
  };
  // Sits on the same object as the pause handler, where addRaceControls looks it up to set
  // followsWindowFocus. That is why this function has to run before addRaceControls.
  auto& focus = clicks.gameObject().addComponent<PauseOnFocusLoss>();
  focus.pause = [c, panel] {
    if (c) c->PauseGame(panel.get());
  };
}

/// The clip the ground file names for its music; Winter's for an unknown name.
ClipId levelMusicNamed(const std::string& name) {
  // Compares with every clip name in the table, not just the music, so a ground file that names a
  // sound effect gets that effect as its music.
  for (int i = 0; i < kClipCount; ++i)
    if (name == clipName(static_cast<ClipId>(i))) return static_cast<ClipId>(i);
  logWarning("ground music '", name, "' is not a clip; playing Winter's");
  return ClipId::LevelMusicWinter;
}

/// The camera that shows the finish line once my car is through; off until then
/// and drawn over the chase cameras.
GameObject* buildFinishCamera(const GroundLayout& ground) {
  GameObject& o = createObject("FinishCamera");
  const CheckpointBox& line = ground.finishLine;
  glm::vec3 across = line.rotation * glm::vec3(1, 0, 0);
  glm::vec3 along = line.rotation * glm::vec3(0, 0, 1);
  glm::vec3 eye = line.position + across * (0.5f * line.size.x + 6.0f) + along * 14.0f + glm::vec3(0, 5.0f, 0);
  o.transform().setPosition(eye);
  o.transform().lookAt(line.position - along * 4.0f);
  auto& cam = o.addComponent<Camera>();
  cam.fieldOfView = 55.0f;
  cam.depth = 20.0f;
  o.setActive(false);
  return &o;
}

/// The finish trigger just past the line, under the finish camera: it wakes with
/// the camera at my car's finish, with my car inside it.
void buildRaceFinish(const GroundLayout& ground, GameObject& finishCamera, GameObject& myCarBuilder,
                     GameObject& levelMusic) {
  GameObject& o = createObject("RaceFinish", &finishCamera);
  const CheckpointBox& line = ground.finishLine;
  constexpr float kDepth = 40.0f;
  glm::vec3 along = line.rotation * glm::vec3(0, 0, 1);
  // A box is placed by its centre, so it is moved half its depth past the line: with a depth of 40
  // m the centre lies 20 m on, and the trigger reaches from the line itself to 40 m beyond.
  o.transform().setPositionAndRotation(line.position + along * (0.5f * kDepth), line.rotation);
  o.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(line.size.x, line.size.y, kDepth)).setTrigger(true);
  auto& finish = o.addComponent<RaceFinish>();
  finish.CarsBodiesChangeObject = &myCarBuilder;
  finish.LevelMusic = &levelMusic;
  auto& music = o.addComponent<AudioSource>(clip(ClipId::FinishMusic), true);
  music.setSpatialBlend(0.0f);
  music.setVolume(0.6f);
  finish.FinishMusic = &music;
}

}  // namespace

void buildGroundScene(Engine& engine, const std::string& file) {
  auto started = std::chrono::steady_clock::now();

  // A file that is not found still gets a path, such as "data/winter.json", so buildGround always
  // has a name to try and reports the failure in its layout.
  std::string groundFile = dataFilePath(file).value_or("data/" + file);
  GroundLayout ground = buildGround(engine, groundFile);
  // A failed load is logged but does not stop the build: everything below works from the layout of
  // the oval in the same way.
  if (!ground.ok) logError("ground ", file, ": ", ground.error, " (plain oval built instead)");

  StartGrid grid = buildStartGrid(ground);
  GameObject& awards = createObject("AwardsParent");
  awards.setTag("AwardsParent");

  CameraRigs cameras = buildCameraRigs(engine, ground.myCarPlace.position, ground.myCarPlace.rotation);
  // Comes before combat and the car HUD, since both put their controls under hud.controls.
  RaceHud hud = buildRaceHud(kRaceLaps);
  addCombat(engine, ground.root.get(), awards, ground.awardBoxGroups, *hud.controls);
  CarHud carHud = buildCarHud(*hud.controls, *grid.bodies, *cameras.modeControl);
  // The builder was made with the grid, before there were brake controls, so the link is closed
  // here. buildStartGrid has just added the component, so the lookup finds it.
  grid.bodies->getComponent<CarsBodiesChangeScript>()->brakeManager = carHud.brakeControls;

  GameObject& release = createObject("CarActiveManager");
  // Must stay inactive until the countdown releases the cars; its rank marker is set only after
  // placeRaceObjects has run.
  release.setActive(false);
  auto& activation = release.addComponent<CarControlActive>();
  activation.CarsBodiesChangeObject = grid.bodies;
  activation.CarsBodiesEnemyPlaceObject_1 = grid.enemyPlaces[0];
  activation.CarsBodiesEnemyPlaceObject_2 = grid.enemyPlaces[1];
  activation.CarsBodiesEnemyPlaceObject_3 = grid.enemyPlaces[2];
  for (GameObject* place : grid.extraEnemyPlaces) activation.extraEnemyPlaces.emplace_back(place);

  GameObject& music = createObject("LevelMusic");
  auto& musicSource = music.addComponent<AudioSource>(clip(levelMusicNamed(ground.music)), true);
  musicSource.setVolume(0.55f);
  GameObject* finishCamera = buildFinishCamera(ground);
  // Needs the HUD, the finish camera and the music object, and returns the rank marker, finish
  // cube and pause handler that the steps below wire up.
  RaceObjects race = placeRaceObjects(engine, ground, *grid.bodies, grid.enemyPlaces, hud, finishCamera,
                                      &music);
  activation.TheMarkerToCalculateRank = race.rankMarker;
  buildRaceFinish(ground, *finishCamera, *grid.bodies, music);

  // Waits until now because it takes parts from nearly every earlier step, the finish cube among
  // them.
  buildCountdown(grid, hud, *cameras.firstCamera, race.finishCube.get(), release, musicSource);

  auto& holder = grid.sceneObjects->addComponent<ChangeStartedCamera>();
  holder.FlagCamera = cameras.firstCamera;
  holder.FlagStart = grid.myPlace;

  // Without a pause handler the race is still built, but it has no pause wiring, no keys or
  // captions from addRaceControls and no finish banner.
  if (ClickEventsScript* clicks = race.clickEvents.get()) {
    clicks->MusicLevelAudioObject = &music;
    wirePause(hud, *clicks);
    addRaceControls(hud, carHud, *clicks);
  } else {
    logError("ground scene: no pause handler; the pause button does nothing");
  }

  auto& sky = grid.sceneObjects->addComponent<SkyRotateScript>();
  sky.speed = 0.5f;
  grid.sceneObjects->addComponent<CarsReportRecorder>();
  addEndOfRaceInterstitial();
  buildTrain(ground.trainWaypoints);
  if (sceneOptions().autopilot)
    addAutopilotInstaller(*grid.sceneObjects, *grid.bodies, ground.circuit, carHud.nitro);

  // The steady clock does not jump when the system time is changed. The figure covers the whole
  // function, reading the ground file included.
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  logInfo(ground.name, " scene built in ", ms, " ms (", engine.allObjects().size(), " objects)");
}

}  // namespace bl
