/*
 * Counts my car from the cubes' side. The checkpoint count and the two last names live in
 * LapComplete's statics, so they carry over from one cube to the next. The finish cube's copy
 * turns an earned count into a lap, and it alone tallies enemies.
 */
#include "race/add_num_my_car_go_script.h"

#include "platform/core/object.h"
#include "race/car_parts.h"
#include "race/lap_complete.h"
#include "race/lap_rules.h"

namespace bl {

void AddNumMyCarGoScript::onTriggerEnter(const TriggerContact& contact) {
  GameObject* other = contact.other;
  if (!other) return;
  if (other->compareTag(kMyCarTag)) {
    countMyCar(*other);
  } else if (other->compareTag(kEnemyCarTag) && gameObject().name() == kFinishCubeName) {
    tallyEnemy(*other);
  }
}

void AddNumMyCarGoScript::countMyCar(GameObject& car) {
  const std::string& name = gameObject().name();
  if (name == kFinishCubeName) {
    if (lapEarned(LapComplete::num_of_points_i_go)) {
      // Once numLap has reached kRaceLaps neither branch runs, so the lap count stays there while
      // the checkpoint count is still cleared.
      if (numLap == kRaceLaps - 1) {
        // The last lap: the controller goes off at once (the input driver still
        // steers it; the race end takes over from here).
        disableVehicleController(car);
        numLap = kRaceLaps;
        LapComplete::LapNumber = kRaceLaps;
      } else if (numLap < kRaceLaps - 1) {
        ++numLap;
        LapComplete::LapNumber = numLap;
      }
      LapComplete::num_of_points_i_go = 0;
    }
  } else {
    countCheckpoint(LapComplete::num_of_points_i_go, LapComplete::lastPointName, LapComplete::twoLastPointName,
                    name);
  }
  // Comes last, so that countCheckpoint() sees the names from before this entry.
  rememberCheckpoint(LapComplete::lastPointName, LapComplete::twoLastPointName, name);
}

// Slots fill in order of first crossing and are matched by car name. Cars with the same name would
// share a slot, and a fourth name is not tallied.
void AddNumMyCarGoScript::tallyEnemy(const GameObject& car) {
  std::string* names[] = {&enemy1name, &enemy2name, &enemy3name};
  int* counts[] = {&numLapenemy1, &numLapenemy2, &numLapenemy3};
  for (int i = 0; i < 3; ++i) {
    if (names[i]->empty()) {  // a free slot: this car's first crossing
      *names[i] = car.name();
      *counts[i] = 1;
      return;
    }
    if (*names[i] == car.name()) {
      ++*counts[i];
      return;
    }
  }
}

}  // namespace bl
