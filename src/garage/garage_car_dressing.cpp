#include "garage/garage_car_dressing.h"

#include "shared/store_keys.h"
#include "platform/store/prefs.h"

namespace bl {

namespace {
void showOnly(GameObject* group, int keep) {
  if (!group) return;
  for (int i = 0; i < group->childCount(); ++i) group->child(i)->setActive(i == keep);
}
}  // namespace

void dressGarageCar(GameObject& car, const CarDressing& d) {
  using namespace garagelayout;
  showOnly(car.child(kLights), d.light - 1);
  showOnly(car.child(kBullbars), d.bullbar - 1);
  if (GameObject* extra = car.child(kExtra)) extra->setActive(d.others == 1);
  showOnly(car.child(kTires), d.tire);
}

CarDressing storedDressing() {
  CarDressing d;
  d.light = Prefs::getInt(keys::SelectedLight);
  d.tire = Prefs::getInt(keys::SelectedTire);
  d.bullbar = Prefs::getInt(keys::SelectedBullbar);
  d.others = Prefs::getInt(keys::SelectedOthers);
  return d;
}

}  // namespace bl
