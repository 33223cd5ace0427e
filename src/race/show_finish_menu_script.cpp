#include "race/show_finish_menu_script.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/prefs.h"
#include "race/label_text.h"
#include "race/race_record.h"
#include "race/score_rules.h"

namespace bl {

void ShowFinishMenuScript::start() {
  Time::setTimeScale(1.0f);
  RaceRecord::recordFinishScreen(Time::time());

  int position = Prefs::getInt("GroundNameIndex");
  TournamentStep step = advanceTournament(position);
  Prefs::setInt("GroundNameIndex", step.nextPosition);
  Prefs::setInt("TurnomentDone", step.tournamentDone);
  logDiag("finish screen: tournament position ", position, " -> ", step.nextPosition,
          ", TurnomentDone ", step.tournamentDone);

  if (Prefs::getInt("GameMode") != 0) {
    if (auto* b = playAgainBtn.get()) b->setActive(true);
  } else {
    if (step.tournamentOver) showText(nextLevelBtn, "Start New Tournament");
    if (auto* b = nextLevelBtn.get()) b->setActive(true);
  }

  auto fill = [](const Ref<GameObject>& label, const char* key) {
    std::string text = " ";
    text += std::to_string(Prefs::getInt(key));
    showText(label, text);
  };
  fill(fightScoreTxt, "fightScore");
  fill(rankScoreTxt, "rankScore");
  fill(timeScoreTxt, "timeScore");
  fill(totallevelScoreTxt, "totallevelScore");
  fill(totalScoreTxt, "totalScore");
}

}  // namespace bl
