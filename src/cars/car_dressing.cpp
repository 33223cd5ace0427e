/*
 * Reads the stored attachment choices into a CarDressing and applies one to a built car body,
 * finding each part by its child index. In each group the chosen variant is switched on and its
 * siblings are queued for removal, and the merge of the body meshes comes last. The audio
 * switch-off is a separate timed sequence that the code dressing the car starts itself.
 */
#include "cars/car_dressing.h"

#include <algorithm>
#include <exception>

#include "cars/car_body_merge.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "shared/race_switches.h"
#include "shared/store_keys.h"

namespace bl {

namespace {

// Keeps child `keep` of `group` (none when out of range) and removes the others.
void keepOnly(GameObject& group, int count, int keep) {
  // A `keep` of -1 equals no index, so every variant in the group goes.
  for (int i = 0; i < count; ++i) {
    GameObject* variant = group.child(i);
    if (!variant) continue;
    if (i == keep)
      variant->setActive(true);
    else
      group.engine().destroy(*variant);
  }
}

// A stored choice within one past its range [0, last] on either side.
int storedChoice(const char* key, int last) { return std::clamp(Prefs::getInt(key), -1, last + 1); }

}  // namespace

CarDressing storedDressing() {
  using namespace carlayout;
  CarDressing d;
  // Lights count from 1 with 0 for none, so the last value is 8 and a stored 200 becomes 9, which
  // lightVariant() turns into -1. Tires count from 0, so their last value is 5.
  d.light = storedChoice(keys::SelectedLight, kLightVariants);
  d.tire = storedChoice(keys::SelectedTire, kTireVariants - 1);
  d.bullbar = storedChoice(keys::SelectedBullbar, kBullbarVariants);
  d.others = storedChoice(keys::SelectedOthers, 1);
  return d;
}

void dressCarBody(GameObject& body, const CarDressing& d) {
  using namespace carlayout;
  GameObject* visual = body.child(kVisualBody);
  if (!visual) {
    logWarning("car ", body.name(), " has no visual body to dress");
    return;
  }
  // Variant by variant over the four wheels, the order the removals are queued in.
  for (int i = 0; i < kTireVariants; ++i)
    for (int w = kFirstWheel; w < kFirstWheel + kWheelCount; ++w) {
      GameObject* wheel = visual->child(w);
      GameObject* variant = wheel ? wheel->child(i) : nullptr;
      if (!variant) continue;
      // A tire of -1 or 6 matches no variant and leaves the wheel bare.
      if (i == d.tire)
        variant->setActive(true);
      else
        body.engine().destroy(*variant);
    }

  GameObject* holder = visual->child(kAttachments);
  if (!holder) {
    logWarning("car ", body.name(), " has no attachment holder");
    return;
  }
  if (GameObject* lights = holder->child(kLights)) keepOnly(*lights, kLightVariants, d.lightVariant());
  if (GameObject* bullbars = holder->child(kBullbars))
    keepOnly(*bullbars, kBullbarVariants, d.bullbarVariant());
  if (GameObject* extra = holder->child(kExtra)) {
    if (d.others == 1)
      extra->setActive(true);
    else
      body.engine().destroy(*extra);
  }
  mergeCarBodyMeshes(*visual);
}

Sequence checkDisableAudios(Ref<GameObject> body) {
  co_await waitSeconds(0.01f);
  // The switch is read after the wait, and the handle is resolved only then, since the car may
  // have been destroyed meanwhile.
  if (RaceSwitches::isSoundOn) co_return;
  GameObject* car = body.get();
  if (!car) {
    logDiag("checkDisableAudios: the car is gone");
    co_return;
  }
  try {
    for (AudioSource* s : car->getComponents<AudioSource>()) s->setEnabled(false);
  } catch (const std::exception& e) {
    logError("checkDisableAudios on ", car->name(), ": ", e.what());
  }
}

}  // namespace bl
