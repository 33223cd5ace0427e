#pragma once
/// ClickEventsScript: the moves between screens, the tournament bookkeeping of
/// the ground buttons, and the pause inside a race. Its operations are bound to
/// buttons of the scenes that carry it.
///
/// Pause: PauseGame stops game time (scale 0), shows the panel, pauses the level
/// music and switches the audio listener off (all game sound silent); ReplayGame
/// undoes exactly that. Both do nothing when already in the state asked for.
/// Leaving a paused race (main menu, exit) restores time and sound first.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace bl {

class AudioListener;

class ClickEventsScript : public Behaviour {
 public:
  Ref<GameObject> MusicLevelAudioObject;  ///< carries the level music's AudioSource; may be empty
  bool isPaused = false;                  ///< true while the race is paused
  Ref<GameObject> loadingObject;          ///< loading indicator; inactive until a ground loads

  // Screens.
  void GoBackToMainMenu();          ///< main menu (0)
  void GoPrivacyPolicy();           ///< privacy screen (1)
  void GoContactUs();               ///< contact screen (2)
  void GoToSendMail();              ///< contact screen (2)
  void GoSetting();                 ///< settings screen (3)
  void GoToChooseModeGameToPlay();  ///< game-mode screen (4)
  void GoToSelectTypeGame();        ///< game-mode screen (4)
  void GoToChooseCar();             ///< car-choice screen (5)
  void OnAdClosed();                ///< car-choice screen (5), for an interstitial's event
  void OnAdFailedToLoad();          ///< car-choice screen (5), for an interstitial's event
  void GoToTournamentResult();      ///< the tournament's result (12), after its fourth race

  // Tournament and single race.
  /// "GameMode" 0, keys::TournamentDone -1, "GroundNameIndex" 1, then the car-choice screen.
  void OnClickNewTournamentGameButton();
  /// "GameMode" 1, then the car-choice screen.
  void OnClickShowGameSceneButton();
  /// "GameMode" 0; loads the stored tournament ground, or the main menu when none.
  void OnClickResumeTournamentGameButton();
  /// A tournament straight at Winter.
  void GoToStartTournament();
  /// A single race on a ground drawn from 1..4.
  void GoToChooseGameGround();
  void GoToWinterGround();
  void GoToAutumnGround();
  void GoToSpringGround();  ///< the one ground button that loads synchronously
  void GoToSummerGround();
  /// Reloads the ground of the race just run (tournament or single race).
  void PlayAgainThiSGround();
  /// The ground of the tournament position (or the single race's ground).
  void GoToNextGround();
  /// Shows the loading indicator.
  void showLoadingBar();

  // Pause.
  void PauseGame(GameObject* Panel_txtViewOnScreen);
  void ReplayGame(GameObject* Panel_txtViewOnScreen);
  void PausePanelBackMainMenu();
  void doExitGame();

  /// Build index of the scene for ground number n (1..4): n + 6; -1 (load
  /// nothing) when n is no ground or its scene has no builder.
  static int groundSceneIndex(int groundNumber);

 protected:
  void start() override;

 private:
  void saveInPrefsGround(int groundIndex);
  /// The ground of the race just run: tournament position or single-race ground.
  int storedGround() const;
  void loadGround(int groundNumber, bool async = true);
  void restoreTimeAndSound();

  Ref<AudioListener> listener;
  std::unique_ptr<Random> rnd;
};

}  // namespace bl
