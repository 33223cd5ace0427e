#include "scenes/car_description.h"
#include "cars/selected_car.h"

#include <nlohmann/json.hpp>

#include "shared/store_keys.h"
#include "cars/car_dressing.h"
#include "cars/enemy_cars_bodies_script.h"
#include "platform/core/object.h"
#include "platform/store/prefs.h"

namespace bl {

namespace {

/// Index among its original siblings of the one variant still shown in a group,
/// or -1. Variants that were not chosen are removed, so the survivor's index is
/// read from its own name's trailing number, written by the templates.
int shownVariant(const GameObject* group) {
  if (!group) return -1;
  for (const GameObject* v : group->children()) {
    if (v->destroyPending() || !v->activeSelf()) continue;
    const std::string& n = v->name();
    size_t digits = n.find_last_not_of("0123456789");
    size_t from = digits == std::string::npos ? 0 : digits + 1;
    if (from < n.size()) return std::stoi(n.substr(from));
    return v->siblingIndex();
  }
  return -1;
}

int modelIndex(const GameObject& car) {
  if (car.compareTag("MyCarTag")) return selectedCarModel();
  if (auto* place = car.getComponentInParent<EnemyCarsBodiesScript>()) return place->body_rnd;
  return -1;
}

}  // namespace

nlohmann::json describeCar(const GameObject& car) {
  nlohmann::json out;
  out["name"] = car.name();
  out["tag"] = car.tag();
  out["model"] = modelIndex(car);
  const GameObject* visual = car.child(carlayout::kVisualBody);
  const GameObject* holder = visual ? visual->child(carlayout::kAttachments) : nullptr;
  const GameObject* extra = holder ? holder->child(carlayout::kExtra) : nullptr;
  int light = shownVariant(holder ? holder->child(carlayout::kLights) : nullptr);
  int bullbar = shownVariant(holder ? holder->child(carlayout::kBullbars) : nullptr);
  out["attachments"] = {{"tire", shownVariant(visual ? visual->child(carlayout::kFirstWheel) : nullptr)},
                        {"light", light < 0 ? 0 : light + 1},
                        {"bullbar", bullbar < 0 ? 0 : bullbar + 1},
                        {"others", extra && !extra->destroyPending() && extra->activeSelf() ? 1 : 0}};
  return out;
}

}  // namespace bl
