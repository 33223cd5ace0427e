/*
 * Tilt strength and steering mode live in the preferences store, while the held button is a plain
 * variable lost at exit; steerInput adds it to the scaled tilt.
 */
#include "shared/steering_settings.h"

#include <algorithm>

#include "shared/store_keys.h"
#include "platform/store/prefs.h"

namespace bl::steering {

namespace {
int clampPercent(int p) { return std::clamp(p, kMinSensitivity, kMaxSensitivity); }
}  // namespace

int sensitivityPercent() {
  int stored = Prefs::getInt(keys::TiltSensitivity);
  // Zero is tested before clamping, or an absent key would read as 50 percent.
  return stored == 0 ? kDefaultSensitivity : clampPercent(stored);
}

int setSensitivityPercent(int percent) {
  int p = clampPercent(percent);
  Prefs::setInt(keys::TiltSensitivity, p);
  return p;
}

float sensitivityFactor() { return static_cast<float>(sensitivityPercent()) / 100.0f; }

bool useButtons() { return Prefs::getInt(keys::SteeringButtons) == 1; }
void setUseButtons(bool buttons) { Prefs::setInt(keys::SteeringButtons, buttons ? 1 : 0); }

namespace {
float g_buttonSteer = 0.0f;
}  // namespace

void setButtonSteer(float steer) { g_buttonSteer = std::clamp(steer, -1.0f, 1.0f); }
float buttonSteer() { return g_buttonSteer; }

// Clamped after the sum: tilt 0.4 at factor 2 plus a right button gives 1.8, held to 1.
float steerInput(float tiltX, float factor) { return std::clamp(tiltX * factor + g_buttonSteer, -1.0f, 1.0f); }

}  // namespace bl::steering
