/*
 * Copies the static colour choice into the object at start and activates the one matching body;
 * the other three are left as they are.
 */
#include "cars/car_change.h"

#include "cars/car_global.h"

namespace bl {

void CarChange::start() {
  GlobalCarImport = CarGlobal::CarType;
  const Ref<GameObject>& shown = GlobalCarImport == 3   ? GreenBody
                                 : GlobalCarImport == 2 ? BlueBody
                                 : GlobalCarImport == 1 ? RedBody
                                                        : GreyBody;
  if (auto* o = shown.get()) o->setActive(true);
}

}  // namespace bl
