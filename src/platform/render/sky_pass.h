#pragma once
/// SkyPass: the sky dome's gradient and its ring of clouds, drawn after the
/// opaque scene where the depth buffer is still clear (far plane), so no
/// pixel is shaded twice.
///
/// The dome stops where its gradient reaches the bottom colour; the camera's
/// colour clear paints the rest. Only the clouds in view are drawn, still as
/// one draw in their blending order.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/sky_geometry.h"

namespace bl {

class GpuMeshCache;
class Material;
struct RenderStats;

class SkyPass {
 public:
  /// Makes the dome and cloud meshes (no GL needed).
  void init();
  /// Compiles the sky program; false with `error` set.
  bool build(std::string& error);
  void destroy();
  /// Draws the sky `material` describes (SkyDome's colours, turn, cloud cover).
  void draw(const Material& material, const glm::mat4& view, const glm::mat4& proj, GpuMeshCache& meshes,
            RenderStats& stats);

 private:
  void drawClouds(const Material& material, const glm::mat4& viewProj, GpuMeshCache& meshes, RenderStats& stats);
  /// Indices of the first `clouds` clouds that `viewProj` sees when turned by `turn`.
  void pickCloudsInView(int clouds, const glm::mat3& turn, const glm::mat4& viewProj);

  GLuint program_ = 0;
  GLint viewProjUniform_ = -1, turnUniform_ = -1, topUniform_ = -1, horizonUniform_ = -1, bottomUniform_ = -1,
        cloudUniform_ = -1, isCloudUniform_ = -1;
  SkyGeometry geometry_;
  GLuint visibleCloudsIbo_ = 0;               // the clouds in view this frame
  std::vector<uint32_t> visibleCloudIndices_;  // kept between frames for its capacity
};

}  // namespace bl
