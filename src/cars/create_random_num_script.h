#pragma once
/// CreateRandomNumScript: draws the three enemy car models of a race and
/// activates the three enemy start places 0.7, 0.9 and 1.1 s after it is enabled.
///
/// Placed disabled in the scene; my car's body builder enables it, which runs
/// the creation step. The enemy body builders read num1..num3.
#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class Random;

class CreateRandomNumScript : public Behaviour {
 public:
  Ref<GameObject> carEnemyPlace1;  ///< "Enemy1CarsPlaceObject", inactive at start
  Ref<GameObject> carEnemyPlace2;  ///< "Enemy2CarsPlaceObject", inactive at start
  Ref<GameObject> carEnemyPlace3;  ///< "Enemy3CarsPlaceObject", inactive at start

  /// Car model indices (of the catalogue) of enemy 1, 2, 3 for this race;
  /// distinct and never the stored "selected_car".
  static inline int num1 = 0;
  static inline int num2 = 0;
  static inline int num3 = 0;

  /// Three distinct models of the catalogue, none equal to `selectedCar`, in draw order.
  static std::array<int, 3> drawEnemyModels(Random& random, int selectedCar);

 protected:
  void start() override;

 private:
  Sequence ActiveEnemyPlacesObject();
};

}  // namespace bl
