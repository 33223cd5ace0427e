#pragma once
/// ParticlePass: every live particle system a camera sees, as camera-facing
/// quads (or streaks along their path) built on the CPU each frame, systems far
/// to near, neighbours that blend alike in one draw. Drawn last in a camera,
/// blended over the scene without writing depth.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

namespace bl {

class Camera;
struct RenderStats;

class ParticlePass {
 public:
  /// Makes the vertex array and its buffers; needs a current GL context.
  void init();
  /// Compiles the particle program; false with `error` set.
  bool build(std::string& error);
  void destroy();
  void draw(const glm::mat4& viewProj, const Camera& camera, RenderStats& stats);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint viewProjUniform_ = -1;
};

}  // namespace bl
