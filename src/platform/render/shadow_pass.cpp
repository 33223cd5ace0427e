#include "platform/render/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/light.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_shaders.h"

namespace bl {

namespace {
// The sun's view and projection over `size` metres round a point ahead of the
// focus, its centre snapped to whole texels of a map `texels` wide.
glm::mat4 sunViewProjection(const Transform& focus, glm::vec3 sunDirection, float size, int texels) {
  glm::vec3 flatForward = focus.forward();
  flatForward.y = 0;
  if (glm::length(flatForward) > 1e-3f) flatForward = glm::normalize(flatForward);
  glm::vec3 center = focus.position() + flatForward * (size * 0.35f);
  glm::vec3 up = std::fabs(sunDirection.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), sunDirection, up);
  // Snap the centre to whole texels in light space so shadows do not crawl.
  glm::vec3 lc = glm::vec3(view * glm::vec4(center, 1.0f));
  float texel = size / static_cast<float>(texels);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  float half = size * 0.5f;
  float depthRange = 200.0f;
  glm::mat4 proj = glm::orthoLH_NO(lc.x - half, lc.x + half, lc.y - half, lc.y + half, lc.z - depthRange,
                                   lc.z + depthRange);
  return proj * view;
}
}  // namespace

bool ShadowPass::build(std::string& error) {
  program_ = gl::buildProgram((shaders::instancesDefine() + shaders::kDepthVertex).c_str(),
                              shaders::kDepthFragment, error);
  if (!program_) return false;
  modelsUniform_ = glGetUniformLocation(program_, "uModels");
  viewProjUniform_ = glGetUniformLocation(program_, "uViewProj");
  return true;
}

void ShadowPass::destroy() {
  glDeleteProgram(program_);
  program_ = 0;
  ensureMap(0);
}

void ShadowPass::setFilter() {
  GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// (Re)makes the map at this size; false when there is none to draw into.
bool ShadowPass::ensureMap(int size) {
  if (ready_ && smooth_ != RenderQuality::smoothShadows) {
    smooth_ = RenderQuality::smoothShadows;
    glBindTexture(GL_TEXTURE_2D, texture_);
    setFilter();
  }
  if (size == size_) return ready_;
  if (texture_) glDeleteTextures(1, &texture_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  texture_ = fbo_ = 0;
  size_ = size;
  ready_ = false;
  if (size <= 0) return false;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  smooth_ = RenderQuality::smoothShadows;
  setFilter();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  drawnAt_ = 0;
  return ready_;
}

void ShadowPass::draw(const Camera* focus, uint64_t frame, GpuMeshCache& meshes, int maxInstances,
                      RenderStats& stats) {
  Light* sun = Light::sun();
  bool wanted = focus && sun && sun->shadows && RenderSettings::shadows && ensureMap(RenderQuality::shadowMapSize);
  // At a lower rate the map of a frame or two ago stands in: the cars have
  // moved a few centimetres, the lookups cost the same, the pass is saved.
  if (wanted && castersThisFrame_ && frame - drawnAt_ < static_cast<uint64_t>(RenderQuality::shadowInterval))
    return;
  matrix_ = glm::mat4(1.0f);
  castersThisFrame_ = false;
  receivers_.clear();
  if (!wanted) return;
  drawnAt_ = frame;
  stats.shadowDrawn = true;
  std::vector<const MeshRenderer*> casters;
  for (const MeshRenderer* r : RenderRegistry::renderers)
    if (r->castShadow && r->mesh && r->material && !r->material->transparent) casters.push_back(r);
  if (casters.empty()) return;

  glm::vec3 dir = glm::normalize(sun->direction());
  glm::mat4 viewProj =
      sunViewProjection(focus->transform(), dir, std::max(RenderSettings::shadowDistance, 5.0f), size_);
  Frustum frustum(viewProj);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjUniform_, 1, GL_FALSE, glm::value_ptr(viewProj));
  std::vector<MeshDraw> draws;
  for (const MeshRenderer* r : casters) {
    glm::mat4 world = r->transform().localToWorld();
    const std::shared_ptr<Mesh>& mesh = r->shadowMesh();
    Bounds wb = mesh->bounds().transformed(world);
    if (!frustum.intersects(wb)) continue;
    draws.push_back({mesh, nullptr, world, wb, 0.0f});
  }
  // Casters of one mesh (a field's wheels, bodies of one model) go out together.
  std::stable_sort(draws.begin(), draws.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.mesh->id() < b.mesh->id(); });
  glm::mat4 worlds[shaders::kMaxInstances];
  for (size_t i = 0; i < draws.size();) {
    const GpuMesh* g = meshes.get(draws[i].mesh);
    int n = 0;
    for (; i < draws.size() && n < maxInstances && (n == 0 || draws[i].mesh == draws[i - 1].mesh); ++i, ++n) {
      receivers_.push_back(draws[i].bounds);
      worlds[n] = draws[i].world;
    }
    if (!g) {
      receivers_.resize(receivers_.size() - static_cast<size_t>(n));
      continue;
    }
    glUniformMatrix4fv(modelsUniform_, n, GL_FALSE, glm::value_ptr(worlds[0]));
    drawMeshInstanced(*g, n, stats);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Shadows fall down and away from the sun: a few metres past the casters
  // (cars stand under 3 m) is all the ground that can be darkened.
  float reach = 3.0f * std::min(glm::length(glm::vec2(dir.x, dir.z)) / std::max(-dir.y, 0.2f), 5.0f) + 1.0f;
  for (Bounds& r : receivers_) {
    r.min -= glm::vec3(reach, 6.0f, reach);
    r.max += glm::vec3(reach, 0.5f, reach);
  }
  matrix_ = viewProj;
  castersThisFrame_ = true;
}

bool ShadowPass::fallsOn(const Bounds& b) const {
  if (!castersThisFrame_) return false;
  // One box per caster rather than their union: cars spread along the
  // road would otherwise make every cell between them pay for the lookup.
  for (const Bounds& r : receivers_)
    if (b.min.x <= r.max.x && b.max.x >= r.min.x && b.min.y <= r.max.y && b.max.y >= r.min.y &&
        b.min.z <= r.max.z && b.max.z >= r.min.z)
      return true;
  return false;
}

}  // namespace bl
