#pragma once
/// MainMenuScript: the resume-tournament button's state and the app's back key.
///
/// The resume button is usable only while a tournament is under way
/// (keys::TournamentDone exactly -1); otherwise it is not interactable and its label
/// is grey. The back key pressed on the main menu asks whether to quit the app
/// (QuitQuestion), or closes that question when it is open; without a question
/// wired it quits at once.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class QuitQuestion;

class MainMenuScript : public Behaviour {
 public:
  Ref<GameObject> resumeButtonTxt;  ///< carries the resume button's label
  Ref<GameObject> resumeButton;     ///< carries the resume button
  Ref<QuitQuestion> quitQuestion;   ///< "Quit Brisklane?"; may be empty

  /// Loads the stored tournament ground (no loading indicator, "GameMode" kept),
  /// or greys the resume button when no position is stored.
  void resumeClick();

  /// The grey of a resume label that cannot be used.
  static constexpr float kGreyLevel = 0.5f;

 protected:
  void start() override;
  void update() override;

 private:
  void disableResume();
};

}  // namespace bl
