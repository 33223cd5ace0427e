/*
 * Turns button presses into scene loads and keeps the pause state of a race. The stored game mode
 * decides which key holds the ground number, so an operation that sets the mode does so before it
 * saves or reads a ground. Ground loads end in loadGround, which turns away numbers without a
 * buildable scene. Pausing relies on the listener found in start, and the ways out of a paused
 * race undo the pause before they leave.
 */
#include "frontend/click_events_script.h"

#include "frontend/scene_index.h"
#include "shared/store_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scenes.h"
#include "platform/core/time.h"
#include "platform/store/prefs.h"

namespace bl {

namespace {
// The ground of a single race.
constexpr std::string_view kGroundPurpose = "single-race-ground";

// Gives nullptr for an empty reference or an object without an AudioSource, so a level without
// music can still be paused.
AudioSource* musicOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o ? o->getComponent<AudioSource>() : nullptr;
}
}  // namespace

void ClickEventsScript::start() {
  isPaused = false;
  rnd = std::make_unique<Random>(kGroundPurpose);
  // Keeps the first listener that is active and enabled now. Pausing later switches it off, so it
  // could not be found by this test during a pause.
  for (GameObject* o : gameObject().engine().allObjects()) {
    auto* l = o->getComponent<AudioListener>();
    if (l && l->isActiveAndEnabled()) {
      listener = l;
      break;
    }
  }
}

void ClickEventsScript::GoBackToMainMenu() { gameObject().engine().loadScene(scene::MainMenu); }
void ClickEventsScript::GoPrivacyPolicy() { gameObject().engine().loadScene(scene::Privacy); }
void ClickEventsScript::GoContactUs() { gameObject().engine().loadScene(scene::Contact); }
void ClickEventsScript::GoToSendMail() { gameObject().engine().loadScene(scene::Contact); }
void ClickEventsScript::GoSetting() { gameObject().engine().loadScene(scene::Settings); }
void ClickEventsScript::GoToChooseModeGameToPlay() { gameObject().engine().loadScene(scene::GameMode); }
void ClickEventsScript::GoToSelectTypeGame() { gameObject().engine().loadScene(scene::GameMode); }
void ClickEventsScript::GoToChooseCar() { gameObject().engine().loadScene(scene::Garage); }
void ClickEventsScript::GoToTournamentResult() { gameObject().engine().loadScene(scene::TournamentResult); }

void ClickEventsScript::OnAdClosed() {
  logDiag("interstitial closed: car choice");
  gameObject().engine().loadScene(scene::Garage);
}

void ClickEventsScript::OnAdFailedToLoad() {
  logDiag("interstitial failed to load: car choice");
  gameObject().engine().loadScene(scene::Garage);
}

void ClickEventsScript::OnClickNewTournamentGameButton() {
  Prefs::setInt(keys::GameMode, 0);
  Prefs::setInt(keys::TournamentDone, -1);
  // The ground is only stored here, not loaded; resuming the tournament later reads this number.
  Prefs::setInt(keys::GroundNameIndex, 1);
  gameObject().engine().loadScene(scene::Garage);
}

void ClickEventsScript::OnClickShowGameSceneButton() {
  Prefs::setInt(keys::GameMode, 1);
  gameObject().engine().loadScene(scene::Garage);
}

void ClickEventsScript::OnClickResumeTournamentGameButton() {
  Prefs::setInt(keys::GameMode, 0);
  int ground = Prefs::getInt(keys::GroundNameIndex);
  // Checked here because loadGround would merely stay on this screen for such a number, while
  // resuming should lead to the main menu.
  if (ground < 1 || ground > 4) {
    gameObject().engine().loadScene(scene::MainMenu);
    return;
  }
  loadGround(ground);
}

void ClickEventsScript::GoToStartTournament() {
  // The mode must be 0 before GoToWinterGround saves, or ground 1 could land under the single-race
  // key.
  Prefs::setInt(keys::GameMode, 0);
  Prefs::setInt(keys::TournamentDone, -1);
  GoToWinterGround();
}

void ClickEventsScript::GoToChooseGameGround() {
  Prefs::setInt(keys::GameMode, 1);
  // Covers a press that comes before start has made the generator.
  if (!rnd) rnd = std::make_unique<Random>(kGroundPurpose);
  int ground = rnd->range(1, 4);
  // With mode 1 stored above, this writes the single-race key and leaves the tournament position
  // untouched.
  saveInPrefsGround(ground);
  loadGround(ground);
}

void ClickEventsScript::GoToWinterGround() {
  saveInPrefsGround(1);
  loadGround(1);
}
void ClickEventsScript::GoToAutumnGround() {
  saveInPrefsGround(2);
  loadGround(2);
}
void ClickEventsScript::GoToSpringGround() {
  saveInPrefsGround(3);
  loadGround(3, false);
}
void ClickEventsScript::GoToSummerGround() {
  saveInPrefsGround(4);
  loadGround(4);
}

// Neither this nor GoToNextGround changes the stored number; both load whatever ground the current
// mode's key holds at the press.
void ClickEventsScript::PlayAgainThiSGround() { loadGround(storedGround()); }
void ClickEventsScript::GoToNextGround() { loadGround(storedGround()); }

void ClickEventsScript::showLoadingBar() {
  if (GameObject* o = loadingObject.get()) o->setActive(true);
}

void ClickEventsScript::saveInPrefsGround(int groundIndex) {
  // Only mode 0 counts as a tournament; any other value uses the single-race key. storedGround
  // must choose in the same way.
  Prefs::setInt(Prefs::getInt(keys::GameMode) == 0 ? keys::GroundNameIndex : keys::GroundNameIndexRacing,
                groundIndex);
}

int ClickEventsScript::storedGround() const {
  return Prefs::getInt(Prefs::getInt(keys::GameMode) == 0 ? keys::GroundNameIndex
                                                          : keys::GroundNameIndexRacing);
}

int ClickEventsScript::groundSceneIndex(int groundNumber) {
  int index = scene::groundSceneIndex(groundNumber);
  if (index < 0) return -1;
  const SceneInfo* scene = sceneTable().byIndex(index);
  // A ground can have an index and still be refused: number 3 maps to scene 9, which counts only
  // if the table lists it with a builder.
  return scene && scene->build ? index : -1;
}

void ClickEventsScript::loadGround(int groundNumber, bool async) {
  int index = groundSceneIndex(groundNumber);
  if (index < 0) {
    // No ground stored (or a value no ground has): play again and next ground load nothing.
    logInfo("no ground ", groundNumber, " to load; staying here");
    return;
  }
  // Shown only after the number is accepted, so a refused load leaves no indicator on screen, and
  // before the load begins, so it is up while an asynchronous one runs.
  showLoadingBar();
  Engine& engine = gameObject().engine();
  if (async)
    engine.loadSceneAsync(index);
  else
    engine.loadScene(index);
}

void ClickEventsScript::PauseGame(GameObject* Panel_txtViewOnScreen) {
  // The panel may be null, and so may the music and the listener; each is skipped on its own while
  // game time still stops.
  if (isPaused) return;
  Time::setTimeScale(0.0f);
  isPaused = true;
  if (Panel_txtViewOnScreen) Panel_txtViewOnScreen->setActive(true);
  if (AudioSource* music = musicOf(MusicLevelAudioObject)) music->pause();
  if (AudioListener* l = listener.get()) l->setEnabled(false);
}

void ClickEventsScript::ReplayGame(GameObject* Panel_txtViewOnScreen) {
  if (!isPaused) return;
  // Returns to scale 1 whatever the scale was before the pause.
  Time::setTimeScale(1.0f);
  isPaused = false;
  if (Panel_txtViewOnScreen) Panel_txtViewOnScreen->setActive(false);
  if (AudioSource* music = musicOf(MusicLevelAudioObject)) music->unPause();
  if (AudioListener* l = listener.get()) l->setEnabled(true);
}

// Leaves the panel and music alone, since its callers are leaving the race. It does not test
// isPaused, so doExitGame can use it whether or not the race is paused.
void ClickEventsScript::restoreTimeAndSound() {
  Time::setTimeScale(1.0f);
  isPaused = false;
  if (AudioListener* l = listener.get()) l->setEnabled(true);
}

void ClickEventsScript::PausePanelBackMainMenu() {
  if (!isPaused) return;
  restoreTimeAndSound();
  gameObject().engine().loadScene(scene::MainMenu);
}

void ClickEventsScript::doExitGame() {
  restoreTimeAndSound();
  Application::quit();
}

}  // namespace bl
