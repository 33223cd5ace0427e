/*
 * Computes the angle from total time instead of adding per frame, so frame rate cannot alter the
 * turning speed.
 */
#include "cars/sky_rotate_script.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_dome.h"

namespace bl {

void SkyRotateScript::update() {
  if (!RenderSettings::skybox) return;
  RenderSettings::skybox->setFloat(SkyDome::kRotation, static_cast<float>(speed * Time::time()));
}

}  // namespace bl
