#pragma once
/// FinishStandings: the finish screen's table of the race just run: place, car,
/// race time and best lap of each of the four cars, my car marked, and a
/// headline with my place. Cars that had not finished when the screen came are
/// listed after the finishers, by laps done, without a race time.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "race/lap_rules.h"
#include "race/place_ranking.h"
#include "race/race_time_text.h"
#include "race/race_record.h"

namespace bl {

class Text;

struct Standing {
  std::string name;  ///< the car object's name ("EnemyCar_Pickup")
  std::string car;   ///< model name ("Buggy")
  bool mine = false;
  int lapsDone = 0;
  std::optional<double> raceTime;  ///< s from the release to the last lap; none if unfinished
  std::optional<double> bestLap;   ///< s
};

/// The table of one race (finish order first), for `laps` laps.
std::vector<Standing> standingsOf(const RaceRecord& race, int laps);

class FinishStandings : public Behaviour {
 public:
  struct Row {
    Ref<GameObject> row;  ///< shown for a car of the table
    Ref<Text> place, car, time, best;
  };
  std::vector<Row> rows;
  Ref<Text> headline;         ///< "You finished 2nd"
  Ref<GameObject> emptyNote;  ///< shown when no race was run before this screen
  int laps = kRaceLaps;

 protected:
  void start() override;
};

}  // namespace bl
