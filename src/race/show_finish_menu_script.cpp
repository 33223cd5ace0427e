/*
 * Runs when the finish screen is created and works purely on stored values: it moves the
 * tournament position on, writes it back, then picks a button by game mode and copies five scores
 * into labels. The scores are only read here, so they must be in the store before this runs.
 */
#include "race/show_finish_menu_script.h"

#include <string>

#include "shared/store_keys.h"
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

  int position = Prefs::getInt(keys::GroundNameIndex);
  TournamentStep step = advanceTournament(position);
  // Each run of this step moves the position again: a stored 2 becomes 3 with TournamentDone -1, a
  // stored 4 becomes 1 with TournamentDone 1.
  Prefs::setInt(keys::GroundNameIndex, step.nextPosition);
  Prefs::setInt(keys::TournamentDone, step.tournamentDone);
  logDiag("finish screen: tournament position ", position, " -> ", step.nextPosition, ", ",
          keys::TournamentDone, " ", step.tournamentDone);

  if (Prefs::getInt(keys::GameMode) != 0) {
    if (auto* b = playAgainBtn.get()) b->setActive(true);
  } else {
    tournamentEnded = step.tournamentOver;
    if (step.tournamentOver) showText(nextLevelBtn, "Start New Tournament");
    if (auto* b = nextLevelBtn.get()) b->setActive(true);
  }

  auto fill = [](const Ref<GameObject>& label, const char* key) {
    std::string text = " ";
    text += std::to_string(Prefs::getInt(key));
    showText(label, text);
  };
  fill(fightScoreTxt, keys::FightScore);
  fill(rankScoreTxt, keys::RankScore);
  fill(timeScoreTxt, keys::TimeScore);
  fill(totallevelScoreTxt, keys::TotalLevelScore);
  fill(totalScoreTxt, keys::TotalScore);
}

}  // namespace bl
