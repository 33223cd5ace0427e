#pragma once
/// AddNumMyCarGoScript: the cube-side lap counter, one on every checkpoint cube
/// (the finish cube included). It counts my car only, into LapComplete's
/// statics; the finish cube's copy holds my car's lap count. Enemy crossings of
/// the finish cube are tallied per car for inspection.
#include <string>

#include "platform/core/behaviour.h"

namespace bl {

class AddNumMyCarGoScript : public Behaviour {
 public:
  int numLap = 0;  ///< laps of my car; only the finish cube's copy changes
  int numLapenemy1 = 0, numLapenemy2 = 0, numLapenemy3 = 0;  ///< finish crossings per slot
  std::string enemy1name, enemy2name, enemy3name;            ///< the car of each slot

  void onTriggerEnter(const TriggerContact& contact) override;

 private:
  void countMyCar(GameObject& car);
  void tallyEnemy(const GameObject& car);
};

}  // namespace bl
