/*
 * Puts back the header's initial values, so a default must be changed in both places.
 */
#include "platform/render/render_settings.h"

namespace bl {

void RenderSettings::reset() {
  fog = true;
  fogColor = {0.72f, 0.80f, 0.90f};
  fogStart = 120.0f;
  fogEnd = 420.0f;
  ambientSky = {0.42f, 0.46f, 0.55f};
  ambientGround = {0.24f, 0.22f, 0.20f};
  // With no sky material, Sky cameras clear to their own backgroundColor.
  skybox.reset();
  clearColor = {0.36f, 0.55f, 0.80f, 1.0f};
  shadows = true;
  shadowDistance = 60.0f;
}

}  // namespace bl
