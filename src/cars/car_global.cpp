/*
 * Stores the picked colour in a static, then activates the game mode window if there is one.
 */
#include "cars/car_global.h"

namespace bl {

void CarGlobal::pick(int type) {
  CarType = type;
  if (auto* w = GameModeWindow.get()) w->setActive(true);
}

void CarGlobal::SetRedCar() { pick(1); }
void CarGlobal::SetBlueCar() { pick(2); }
void CarGlobal::SetGreenCar() { pick(3); }

}  // namespace bl
