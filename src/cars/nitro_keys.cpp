#include "cars/nitro_keys.h"

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace bl {

void NitroKeys::update() {
  if (!Input::getButtonDown("Nitro")) return;
  NitroMyCarScript* panel = nitro.get();
  // Paused, a boost would wait for the next physics step and fire on resume.
  if (!panel || !panel->gameObject().activeInHierarchy() || Time::timeScale() <= 0.0f) return;
  panel->NitroButtonClick();
}

}  // namespace bl
