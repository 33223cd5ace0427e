/*
 * Pulls the shared quality values into range in place, before Renderer::render reads them.
 */
#include "platform/render/render_quality.h"

#include <algorithm>

namespace bl {

void RenderQuality::sanitise() {
  renderScale = std::clamp(renderScale, 0.5f, 1.0f);
  // Zero or below means no shadows; 100 rises to 256.
  shadowMapSize = shadowMapSize <= 0 ? 0 : std::clamp(shadowMapSize, 256, 2048);
  shadowInterval = std::clamp(shadowInterval, 1, 8);
  particleShare = std::clamp(particleShare, 0.0f, 1.0f);
}

}  // namespace bl
