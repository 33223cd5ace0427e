/*
 * Dresses a show car by switching its child objects: each variant group keeps at most one child
 * active, and the extra part is switched as a single object.
 */
#include "garage/garage_car_dressing.h"

namespace bl {

namespace {
void showOnly(GameObject* group, int keep) {
  if (!group) return;
  // A value of keep that matches no index, such as -1, hides the whole group.
  for (int i = 0; i < group->childCount(); ++i) group->child(i)->setActive(i == keep);
}
}  // namespace

void dressGarageCar(GameObject& car, const CarDressing& d) {
  using namespace garagelayout;
  showOnly(car.child(kLights), d.lightVariant());
  showOnly(car.child(kBullbars), d.bullbarVariant());
  if (GameObject* extra = car.child(kExtra)) extra->setActive(d.others == 1);
  showOnly(car.child(kTires), d.tire);
}

}  // namespace bl
