#pragma once
/// CarGlobal: the colour chosen for the menu car (1 red, 2 blue, 3 green); it
/// lives for the whole run.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class CarGlobal : public Behaviour {
 public:
  static inline int CarType = 0;   ///< 0 none (grey), 1 red, 2 blue, 3 green
  Ref<GameObject> GameModeWindow;  ///< shown once a colour is picked

  /// Button: red car.
  void SetRedCar();
  /// Button: blue car.
  void SetBlueCar();
  /// Button: green car.
  void SetGreenCar();

 private:
  void pick(int type);
};

}  // namespace bl
