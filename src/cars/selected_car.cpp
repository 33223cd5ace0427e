/*
 * Range-checks the stored number on each call; a bad one gives 0 with a warning and stays stored
 * unchanged.
 */
#include "cars/selected_car.h"

#include "cars/car_catalogue.h"
#include "shared/store_keys.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace bl {

int selectedCarModel() {
  int model = Prefs::getInt(keys::SelectedCar);
  if (model >= 0 && model < kCarModelCount) return model;
  logWarning("stored selected_car ", model, " names no car; racing with the Buggy");
  return 0;
}

}  // namespace bl
