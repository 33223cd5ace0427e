// Scoring at the finish and the finish screen's tournament bookkeeping.
#include <vector>

#include "platform/store/prefs.h"
#include "shared/store_keys.h"
#include "race/car_time_passed_script.h"
#include "race/save_finish_numbers_script.h"
#include "race/score_rules.h"
#include "race/show_finish_menu_script.h"
#include "race_fixture.h"

namespace bl::test {
namespace {

// Checks what a finished race leaves in the store, and what the finish screen then makes of it.
// The first test puts a time, place and fight score where the scoring script reads them and checks
// the stored scores and money. The second checks the clock those scores depend on, and the last
// feeds stored values to the finish menu. The table-driven tests build a fresh engine and clear
// the store for each case, so no case sees another's results.
class Scores : public RaceTest {};

struct ScoreCase {
  const char* name;
  int fight;
  int rank;
  float seconds;
  int rankScore, timeScore, total;
  int32_t moneyBefore = 700;
  // Built on the default 700, not on moneyBefore, so a case that sets its own starting money must
  // also give moneyAfter.
  int32_t moneyAfter = 700 + total;
};

TEST_F(Scores, StoredScoresAndMoney) {
  const std::vector<ScoreCase> cases = {
      {"fourth, 200 s, no hits", 0, 3, 200.0f, 300, 1800, 2100},
      {"first, 95.57 s, 160 fight points", 160, 0, 95.57f, 1500, 2845, 4505},
      {"379.99 s leaves one point", 0, 1, 379.99f, 1200, 1, 1201},
      {"380 s leaves none", 0, 2, 380.0f, 800, 0, 800},
      {"a place outside the four earns nothing", 50, 4, 600.0f, 0, 0, 50},
      {"no place at all", 0, -1, 10.0f, 0, 3700, 3700},
      // Money near the int32 limit stays at the limit rather than wrapping negative.
      {"money saturates", 160, 0, 95.57f, 1500, 2845, 4505, 2147483000, 2147483647},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    engine = std::make_unique<Engine>();
    Prefs::clearAll();
    Prefs::setInt(keys::TotalScore, c.moneyBefore);
    GameObject& clock = engine->createObject("Clock");
    clock.addComponent<CarTimePassedScript>();
    frames(1);
    clock.getComponent<CarTimePassedScript>()->timePassed = c.seconds;
    // These are statics and outlive the engine, so every case must set them.
    MyCarScoreScript::levelScore = c.fight;
    RankingNewScript::myCarRank = c.rank;
    auto& save = engine->createObject("Finish").addComponent<SaveFinishNumbersScript>();
    save.mycarPlace = clock;
    // The time must be read before the clock moves on: another 0.01 s would turn 379.99 into 380
    // and lose the single point.
    frames(1);
    EXPECT_EQ(Prefs::getInt(keys::FightScore), c.fight);
    EXPECT_EQ(Prefs::getInt(keys::RankScore), c.rankScore);
    EXPECT_EQ(Prefs::getInt(keys::TimeScore), c.timeScore);
    EXPECT_EQ(Prefs::getInt(keys::TotalLevelScore), c.total);
    EXPECT_EQ(Prefs::getInt(keys::TotalScore), c.moneyAfter);
  }
}

TEST_F(Scores, RaceTimeCountsGameTimeOnly) {
  auto& clock = engine->createObject("Clock").addComponent<CarTimePassedScript>();
  runFor(2.0);
  engine->setTimeScale(0.0f);
  frames(120);
  engine->setTimeScale(1.0f);
  runFor(1.0);
  // Two seconds before the pause plus one after; the 120 paused frames add nothing.
  EXPECT_NEAR(clock.timePassed, 3.0f, 0.021f);
}

struct TournamentCase {
  const char* name;
  int gameMode;
  int position;
  // The position wraps from 4 to 1, and only that wrap stores 1 as done; the other cases expect
  // -1.
  int nextPosition, done;
  bool nextShown, againShown;
  const char* nextText;
};

TEST_F(Scores, FinishScreenAdvancesTheTournamentAndShowsOneButton) {
  const std::vector<TournamentCase> cases = {
      {"after the fourth ground", 0, 4, 1, 1, true, false, "Start New Tournament"},
      {"after the third ground", 0, 3, 4, -1, true, false, "Next Ground"},
      {"never set", 0, 0, 1, -1, true, false, "Next Ground"},
      {"single race still advances", 1, 2, 3, -1, false, true, "Next Ground"},
  };
  for (const TournamentCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    engine = std::make_unique<Engine>();
    Prefs::clearAll();
    Prefs::setInt(keys::GameMode, c.gameMode);
    Prefs::setInt(keys::GroundNameIndex, c.position);
    Prefs::setInt(keys::TotalLevelScore, 4505);
    engine->setTimeScale(0.0f);  // a paused race left behind
    GameObject& next = engine->createObject("Next");
    Text& nextText = engine->createObject("NextText", &next).addComponent<Text>("Next Ground");
    GameObject& again = engine->createObject("Again");
    // Both start hidden, so a visible button was switched on by the menu script.
    next.setActive(false);
    again.setActive(false);
    auto& show = engine->createObject("Menu").addComponent<ShowFinishMenuScript>();
    show.nextLevelBtn = next;
    show.playAgainBtn = again;
    Text& total = label("Total");
    Text& fight = label("Fight");
    show.totallevelScoreTxt = total.gameObject();
    show.fightScoreTxt = fight.gameObject();
    frames(1);
    EXPECT_EQ(Prefs::getInt(keys::GroundNameIndex), c.nextPosition);
    EXPECT_EQ(Prefs::getInt(keys::TournamentDone), c.done);
    EXPECT_EQ(next.activeSelf(), c.nextShown);
    EXPECT_EQ(again.activeSelf(), c.againShown);
    EXPECT_EQ(nextText.text(), c.nextText);
    EXPECT_EQ(total.text(), " 4505");
    // Nothing stored a fight score after the clear, so it reads as 0; the leading space belongs to
    // the text.
    EXPECT_EQ(fight.text(), " 0");
    EXPECT_FLOAT_EQ(engine->timeScale(), 1.0f);
  }
}

}  // namespace
}  // namespace bl::test
