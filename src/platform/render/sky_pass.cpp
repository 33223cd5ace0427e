/*
 * Draws the sky in two steps with one shader program: the dome as an opaque gradient, then the
 * clouds blended over it. draw() needs the meshes from init() and the program from build(). It
 * sets the state and uniforms that both steps share; drawClouds() then changes only the turn, the
 * cloud flag and blending, so it comes second. Which clouds are drawn is worked out on the CPU
 * each frame by pickCloudsInView(), whose index list stands in for the mesh's own when some clouds
 * are out of view.
 */
#include "platform/render/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/material.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/render_shaders.h"
#include "platform/render/sky_dome.h"

namespace bl {

void SkyPass::init() { geometry_ = SkyGeometry::make(); }

bool SkyPass::build(std::string& error) {
  program_ = gl::buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!program_) return false;
  viewProjUniform_ = glGetUniformLocation(program_, "uViewProj");
  turnUniform_ = glGetUniformLocation(program_, "uRot");
  topUniform_ = glGetUniformLocation(program_, "uTop");
  horizonUniform_ = glGetUniformLocation(program_, "uHorizon");
  bottomUniform_ = glGetUniformLocation(program_, "uBottom");
  cloudUniform_ = glGetUniformLocation(program_, "uCloud");
  isCloudUniform_ = glGetUniformLocation(program_, "uIsCloud");
  return true;
}

// glDeleteProgram ignores 0, and both ids are zeroed, so a second call deletes nothing and
// drawClouds() makes a new buffer when it next needs one.
void SkyPass::destroy() {
  glDeleteProgram(program_);
  program_ = 0;
  if (visibleCloudsIbo_) glDeleteBuffers(1, &visibleCloudsIbo_);
  visibleCloudsIbo_ = 0;
}

void SkyPass::draw(const Material& m, const glm::mat4& view, const glm::mat4& proj, GpuMeshCache& meshes,
                   RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a fragment exactly at the far plane pass against a depth buffer cleared to
  // that same depth; GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glm::mat4 turnOnly = view;
  // Dropping the view's translation keeps the sky centred on the camera, so it turns with the view
  // but never comes nearer.
  turnOnly[3] = glm::vec4(0, 0, 0, 1);
  glm::mat4 viewProj = proj * turnOnly;
  glUniformMatrix4fv(viewProjUniform_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(topUniform_, 1, glm::value_ptr(glm::vec3(m.getColor(SkyDome::kTopColor))));
  glUniform3fv(horizonUniform_, 1, glm::value_ptr(glm::vec3(m.getColor(SkyDome::kHorizonColor))));
  glUniform3fv(bottomUniform_, 1, glm::value_ptr(glm::vec3(m.getColor(SkyDome::kBottomColor))));
  glUniform4fv(cloudUniform_, 1, glm::value_ptr(m.getColor(SkyDome::kCloudColor)));

  // Uniforms keep their values between frames, so the turn and flag that drawClouds() left behind
  // must be reset before the dome.
  glm::mat3 identity(1.0f);
  glUniformMatrix3fv(turnUniform_, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform1f(isCloudUniform_, 0.0f);
  if (const GpuMesh* dome = meshes.get(geometry_.dome)) drawMesh(*dome, stats);
  drawClouds(m, viewProj, meshes, stats);
  // glClear obeys the depth mask as well; left off, it would stop the next depth clear from doing
  // anything.
  glDepthMask(GL_TRUE);
}

void SkyPass::drawClouds(const Material& m, const glm::mat4& viewProj, GpuMeshCache& meshes, RenderStats& stats) {
  float cover = std::clamp(m.getFloat(SkyDome::kCloudCover, 0.5f), 0.0f, 1.0f);
  // Rounds to the nearest whole cloud, halves upwards: a cover of 0.5 with 9 clouds gives 4.5, so
  // 5 are drawn.
  int clouds = static_cast<int>(std::lround(cover * static_cast<float>(geometry_.cloudCount)));
  const GpuMesh* cl = meshes.get(geometry_.clouds);
  if (!cl || clouds <= 0) return;
  // A positive angle turns +Z towards +X, as a heading does.
  float a = glm::radians(m.getFloat(SkyDome::kRotation, 0.0f));
  // glm takes the values column by column, so the last three are where +Z lands: (1, 0, 0) at 90
  // degrees.
  glm::mat3 turn(std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a));
  glUniformMatrix3fv(turnUniform_, 1, GL_FALSE, glm::value_ptr(turn));
  glUniform1f(isCloudUniform_, 1.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(cl->vao);
  GLsizei count = std::min<GLsizei>(cl->indexCount, clouds * geometry_.trianglesPerCloud * 3);
  // Most of the ring lies behind or beside the camera.
  pickCloudsInView(clouds, turn, viewProj);
  // A list as long as the prefix means nothing was culled, so the mesh's own index buffer serves
  // and the upload is skipped.
  if (visibleCloudIndices_.size() < static_cast<size_t>(count)) {
    count = static_cast<GLsizei>(visibleCloudIndices_.size());
    if (!visibleCloudsIbo_) glGenBuffers(1, &visibleCloudsIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, visibleCloudsIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(visibleCloudIndices_.size() * sizeof(uint32_t)),
                 visibleCloudIndices_.data(), GL_STREAM_DRAW);
  }
  if (count > 0) {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    stats.drawCalls++;
    stats.triangles += count / 3;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cl->ibo);  // the cloud mesh's own, kept in its vertex array
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void SkyPass::pickCloudsInView(int clouds, const glm::mat3& turn, const glm::mat4& viewProj) {
  Frustum inView(viewProj);
  const std::vector<uint32_t>& all = geometry_.clouds->indices;
  size_t perCloud = static_cast<size_t>(geometry_.trianglesPerCloud) * 3;
  visibleCloudIndices_.clear();
  for (int c = 0; c < clouds && static_cast<size_t>(c) < geometry_.cloudBounds.size(); ++c) {
    Bounds turned;
    const Bounds& b = geometry_.cloudBounds[static_cast<size_t>(c)];
    // The bits of k choose a corner: 5 (binary 101) takes max x, min y, max z. All eight are
    // needed because a turned box no longer lines up with the axes.
    for (int k = 0; k < 8; ++k)
      turned.encapsulate(
          turn * glm::vec3(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z));
    size_t first = static_cast<size_t>(c) * perCloud;
    if (inView.intersects(turned) && first + perCloud <= all.size())
      visibleCloudIndices_.insert(visibleCloudIndices_.end(), all.begin() + static_cast<long>(first),
                                  all.begin() + static_cast<long>(first + perCloud));
  }
}

}  // namespace bl
