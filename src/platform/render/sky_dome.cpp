/*
 * Packs the sky's colours and cloud settings into a new material, stored under property names so
 * later code can change them.
 */
#include "platform/render/sky_dome.h"

namespace bl {

std::shared_ptr<Material> SkyDome::makeMaterial(glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom,
                                                glm::vec4 clouds) {
  auto m = std::make_shared<Material>(glm::vec4(1.0f), "Sky");
  m->shader = ShaderKind::Sky;
  // Lighting and fog are off so neither tints the given colours.
  m->unlit = true;
  m->fog = false;
  m->setColor(kTopColor, top);
  m->setColor(kHorizonColor, horizon);
  m->setColor(kBottomColor, bottom);
  m->setColor(kCloudColor, clouds);
  m->setFloat(kCloudCover, 0.5f);
  m->setFloat(kRotation, 0.0f);
  return m;
}

}  // namespace bl
