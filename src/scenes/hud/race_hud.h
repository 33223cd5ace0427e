#pragma once
/// The race screen's overlay: lap, place, clock and fight-score labels, the
/// countdown label, the pause button and the pause panel.
///
/// Layout is in the 1280x720 reference space; touch targets are at least 96 px.
/// The car's own buttons (brake, back, camera, nitro) come from the car HUD
/// builder and go on `controls`.
#include "platform/core/handle.h"
#include "race/lap_rules.h"
#include "platform/core/object.h"

namespace bl {

class Button;
class QuitQuestion;
class Text;

struct RaceHud {
  Ref<GameObject> canvas;           ///< root of the HUD
  Ref<GameObject> controls;         ///< parent for the car's touch buttons
  Ref<GameObject> LapNumberBox;     ///< label with the completed laps ("0".."3")
  Ref<GameObject> ShowRankBox;      ///< label with the place ("1st", "2nd", "3rd", "4th")
  Ref<GameObject> minBox;           ///< clock minutes ("00:")
  Ref<GameObject> secondBox;        ///< clock seconds ("00.")
  Ref<GameObject> tenthsBox;        ///< clock tenths ("0")
  Ref<GameObject> scoreLabel;       ///< fight score, tagged "ScoreLevel"
  Ref<GameObject> CountDownObject;  ///< "3", "2", "1", "Go!"; inactive at start
  Ref<Button> pauseButton;
  Ref<GameObject> pausePanel;  ///< inactive until the race is paused
  Ref<Button> resumeButton;
  Ref<Button> mainMenuButton;
  Ref<Button> exitButton;
  Ref<QuitQuestion> quitQuestion;  ///< over the pause panel, asked by its Exit
};

/// Builds the HUD canvas of a race with `laps` laps.
RaceHud buildRaceHud(int laps = kRaceLaps);

}  // namespace bl
