#pragma once
/// ShadowPass: the sun's shadow map around the focus camera, and where this
/// frame's shadows can fall.
///
/// The map covers RenderSettings::shadowDistance metres around a point ahead of
/// the camera, snapped to whole texels so shadows do not crawl; casters of one
/// mesh go out as one instanced depth draw. At a lower quality the map of a
/// frame or two ago is reused (RenderQuality::shadowInterval). Each caster
/// leaves a box on the ground its shadow can reach; the lit passes look the
/// shadow map up only inside those boxes.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace bl {

class Camera;
class GpuMeshCache;
struct RenderStats;

class ShadowPass {
 public:
  /// Compiles the depth program; false with `error` set.
  bool build(std::string& error);
  /// Frees the program and the map.
  void destroy();
  /// Draws the map for `focus` (none: no shadows this frame) on frame number
  /// `frame`; instanced draws hold up to `maxInstances` casters. Leaves the
  /// window's framebuffer bound.
  void draw(const Camera* focus, uint64_t frame, GpuMeshCache& meshes, int maxInstances, RenderStats& stats);
  /// Whether a shadow can fall on something with these world bounds this frame.
  bool fallsOn(const Bounds& b) const;
  /// World to the map's clip space (identity when there are no shadows).
  const glm::mat4& matrix() const { return matrix_; }
  GLuint texture() const { return texture_; }

 private:
  bool ensureMap(int size);
  void setFilter();

  GLuint program_ = 0, texture_ = 0, fbo_ = 0;
  GLint modelsUniform_ = -1, viewProjUniform_ = -1;
  int size_ = 0;            // texels a side of the map as made
  bool smooth_ = true;      // its filter as set
  bool ready_ = false;      // the map exists and can be drawn into
  uint64_t drawnAt_ = 0;    // frame the map was last drawn
  bool castersThisFrame_ = false;  // the map holds casters this frame
  glm::mat4 matrix_{1.0f};
  std::vector<Bounds> receivers_;  // where each caster's shadow can fall this frame
};

}  // namespace bl
