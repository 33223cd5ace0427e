#include "frontend/click_events_script.h"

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
constexpr int kMainMenu = 0, kPrivacy = 1, kContact = 2, kSettings = 3, kGameMode = 4,
              kChooseCar = 5, kWinter = 7;

AudioSource* musicOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o ? o->getComponent<AudioSource>() : nullptr;
}
}  // namespace

void ClickEventsScript::start() {
  isPaused = false;
  rnd = std::make_unique<Random>();
  for (GameObject* o : gameObject().engine().allObjects()) {
    auto* l = o->getComponent<AudioListener>();
    if (l && l->isActiveAndEnabled()) {
      listener = l;
      break;
    }
  }
}

void ClickEventsScript::GoBackToMainMenu() { gameObject().engine().loadScene(kMainMenu); }
void ClickEventsScript::GoPrivacyPolicy() { gameObject().engine().loadScene(kPrivacy); }
void ClickEventsScript::GoContactUs() { gameObject().engine().loadScene(kContact); }
void ClickEventsScript::GoToSendMail() { gameObject().engine().loadScene(kContact); }
void ClickEventsScript::GoSetting() { gameObject().engine().loadScene(kSettings); }
void ClickEventsScript::GoToChooseModeGameToPlay() { gameObject().engine().loadScene(kGameMode); }
void ClickEventsScript::GoToSelectTypeGame() { gameObject().engine().loadScene(kGameMode); }
void ClickEventsScript::GoToChooseCar() { gameObject().engine().loadScene(kChooseCar); }

void ClickEventsScript::OnAdClosed() {
  logDiag("interstitial closed: car choice");
  gameObject().engine().loadScene(kChooseCar);
}

void ClickEventsScript::OnAdFailedToLoad() {
  logDiag("interstitial failed to load: car choice");
  gameObject().engine().loadScene(kChooseCar);
}

void ClickEventsScript::OnClickNewTurrnomentGameButton() {
  Prefs::setInt("GameMode", 0);
  Prefs::setInt("TurnomentDone", -1);
  Prefs::setInt("GroundNameIndex", 1);
  gameObject().engine().loadScene(kChooseCar);
}

void ClickEventsScript::OnClickShowGameSceneButton() {
  Prefs::setInt("GameMode", 1);
  gameObject().engine().loadScene(kChooseCar);
}

void ClickEventsScript::OnClickResumeTurrnomentGameButton() {
  Prefs::setInt("GameMode", 0);
  int ground = Prefs::getInt("GroundNameIndex");
  if (ground < 1 || ground > 4) {
    gameObject().engine().loadScene(kMainMenu);
    return;
  }
  loadGround(ground);
}

void ClickEventsScript::GoToStartTournomrnt() {
  Prefs::setInt("GameMode", 0);
  Prefs::setInt("TurnomentDone", -1);
  GoToWinterGround();
}

void ClickEventsScript::GoToChooseGameGroucd() {
  Prefs::setInt("GameMode", 1);
  if (!rnd) rnd = std::make_unique<Random>();
  int ground = rnd->range(1, 4);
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

void ClickEventsScript::PlayAgainThiSGround() { loadGround(storedGround()); }
void ClickEventsScript::GoToNextGround() { loadGround(storedGround()); }

void ClickEventsScript::showLoadingBar() {
  if (GameObject* o = loadingObject.get()) o->setActive(true);
}

void ClickEventsScript::saveInPrefsGround(int groundIndex) {
  Prefs::setInt(Prefs::getInt("GameMode") == 0 ? "GroundNameIndex" : "GroundNameIndexRacing",
                groundIndex);
}

int ClickEventsScript::storedGround() const {
  return Prefs::getInt(Prefs::getInt("GameMode") == 0 ? "GroundNameIndex"
                                                      : "GroundNameIndexRacing");
}

int ClickEventsScript::groundSceneIndex(int groundNumber) {
  if (groundNumber < 1 || groundNumber > 4) return kWinter;
  int index = groundNumber + 6;
  const SceneInfo* scene = sceneTable().byIndex(index);
  return scene && scene->build ? index : kWinter;
}

void ClickEventsScript::loadGround(int groundNumber, bool async) {
  int index = groundSceneIndex(groundNumber);
  if (index != groundNumber + 6)
    logInfo("ground ", groundNumber, " is not built yet; loading Winter");
  showLoadingBar();
  Engine& engine = gameObject().engine();
  if (async)
    engine.loadSceneAsync(index);
  else
    engine.loadScene(index);
}

void ClickEventsScript::PauseGame(GameObject* Panel_txtViewOnScreen) {
  if (isPaused) return;
  Time::setTimeScale(0.0f);
  isPaused = true;
  if (Panel_txtViewOnScreen) Panel_txtViewOnScreen->setActive(true);
  if (AudioSource* music = musicOf(MusicLevelAudioObject)) music->pause();
  if (AudioListener* l = listener.get()) l->setEnabled(false);
}

void ClickEventsScript::ReplayGame(GameObject* Panel_txtViewOnScreen) {
  if (!isPaused) return;
  Time::setTimeScale(1.0f);
  isPaused = false;
  if (Panel_txtViewOnScreen) Panel_txtViewOnScreen->setActive(false);
  if (AudioSource* music = musicOf(MusicLevelAudioObject)) music->unPause();
  if (AudioListener* l = listener.get()) l->setEnabled(true);
}

void ClickEventsScript::restoreTimeAndSound() {
  Time::setTimeScale(1.0f);
  isPaused = false;
  if (AudioListener* l = listener.get()) l->setEnabled(true);
}

void ClickEventsScript::PausePanelBackMainMenu() {
  if (!isPaused) return;
  restoreTimeAndSound();
  gameObject().engine().loadScene(kMainMenu);
}

void ClickEventsScript::doExitGame() {
  restoreTimeAndSound();
  Application::quit();
}

}  // namespace bl
