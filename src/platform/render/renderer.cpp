#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/light.h"
#include "platform/render/lit_program.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_shaders.h"
#include "platform/render/scene_target.h"
#include "platform/render/sky_dome.h"
#include "platform/render/sky_geometry.h"
#include "platform/render/static_batcher.h"

namespace bl {

namespace {
constexpr int kDrawsPerFlush = 32;

struct ParticleVertex {
  float pos[3];
  float uv[2];
  float color[4];
};

// BL_RENDER_SYNC=1 waits for the GPU at the end of each pass, so each pass's
// figure holds its pixels too (for finding where a frame goes; it costs the
// overlap of the CPU and the rasteriser threads, so frames get slower).
bool syncPasses() {
  static const bool sync = [] {
    const char* v = std::getenv("BL_RENDER_SYNC");
    return v && *v == '1';
  }();
  return sync;
}

// Adds the wall time of its scope to a pass's figure.
class PassTimer {
 public:
  explicit PassTimer(double& ms) : ms_(ms), start_(std::chrono::steady_clock::now()) {}
  ~PassTimer() { stop(); }
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    if (syncPasses()) glFinish();
    ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;

 private:
  double& ms_;
  std::chrono::steady_clock::time_point start_;
  bool stopped_ = false;
};

// Smallest view depth (along the camera's forward) of any point of the box.
float nearestDepth(const Bounds& b, glm::vec3 camPos, glm::vec3 forward) {
  glm::vec3 corner(forward.x < 0 ? b.max.x : b.min.x, forward.y < 0 ? b.max.y : b.min.y,
                   forward.z < 0 ? b.max.z : b.min.z);
  return glm::dot(corner - camPos, forward);
}

// A camera's viewport in pixels of a w x h target: x, y, width, height.
glm::ivec4 viewportOf(const Camera& cam, int w, int h) {
  int vx = static_cast<int>(std::lround(cam.rect.x * static_cast<float>(w)));
  int vy = static_cast<int>(std::lround(cam.rect.y * static_cast<float>(h)));
  int vw = static_cast<int>(std::lround(cam.rect.width * static_cast<float>(w)));
  int vh = static_cast<int>(std::lround(cam.rect.height * static_cast<float>(h)));
  vx = std::clamp(vx, 0, w);
  vy = std::clamp(vy, 0, h);
  return {vx, vy, std::clamp(vw, 0, w - vx), std::clamp(vh, 0, h - vy)};
}

// The cameras whose pixels can show: one whose viewport a later camera clears
// whole (the start camera over the chase camera, the finish camera over both)
// would be painted over entirely, so it is left out instead of drawn twice.
std::vector<Camera*> uncoveredCameras(const std::vector<Camera*>& inOrder, int w, int h) {
  std::vector<Camera*> out;
  for (size_t i = 0; i < inOrder.size(); ++i) {
    glm::ivec4 v = viewportOf(*inOrder[i], w, h);
    bool covered = false;
    for (size_t j = i + 1; j < inOrder.size() && !covered; ++j) {
      const Camera& later = *inOrder[j];
      if (later.clearFlags != ClearFlags::Sky && later.clearFlags != ClearFlags::SolidColor) continue;
      glm::ivec4 o = viewportOf(later, w, h);
      covered = o.x <= v.x && o.y <= v.y && o.x + o.z >= v.x + v.z && o.y + o.w >= v.y + v.w;
    }
    if (!covered) out.push_back(inOrder[i]);
  }
  return out;
}

// Alpha below which a particle's pixels would not change a colour level.
constexpr float kInvisibleAlpha = 0.5f / 255.0f;

// How much of a particle's alpha is left near the camera. A puff the camera
// drives into would otherwise cover the view in many blended layers (the
// smoke of a hit in front: seven screens of pixels in one frame), and a
// snowflake passing the lens would be a big blurry disc: a quad taller than
// 30 % of the view fades out by 60 % (a hit on my car, 7 m ahead, stays
// whole), and closer than the system's own `nearFade` metres it fades out
// towards the near plane.
float nearFade(float depth, float half, float nearClip, float tanHalfFov, float fadeFrom) {
  if (depth <= nearClip) return 0.0f;
  float heightShare = half / (depth * tanHalfFov);
  float fade = 1.0f - glm::smoothstep(0.3f, 0.6f, heightShare);
  if (fadeFrom > nearClip) fade *= glm::smoothstep(nearClip, fadeFrom, depth);
  return fade;
}

// A mesh picked for this frame, with what drawing it needs.
struct MeshDraw {
  std::shared_ptr<Mesh> mesh;
  const Material* material;  // null in the shadow pass
  glm::mat4 world;
  Bounds bounds;   // world space
  float distance;  // camera to the bounds' centre, metres
};

// Objects of one mesh (and material, and lit build) that go out as one
// instanced draw, placed in the order of its nearest member.
struct MeshBatch {
  const MeshDraw* first;
  bool shadowed;
  std::vector<glm::mat4> worlds;
};
}  // namespace

struct Renderer::Impl {
  bool initialised = false;
  // The 3D programs are built when a camera first needs them (a menu, which
  // draws none, never waits for them).
  bool programsReady = false, programsFailed = false;
  bool buildPrograms(std::string& error);
  bool ensurePrograms();
  LitProgram litShadowed, litPlain, litShadowedInstanced, litPlainInstanced;
  int maxInstances = shaders::kMaxInstances;  // 1: instancing off
  const LitProgram* current = nullptr;        // bound lit program in this camera
  std::vector<Bounds> receivers;              // where each caster's shadow can fall this frame
  GLuint depthProgram = 0, skyProgram = 0, particleProgram = 0;
  GLint depthModel = -1, depthViewProj = -1;
  GLint skyViewProj = -1, skyRot = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, skyCloud = -1,
        skyIsCloud = -1;
  GLint particleViewProj = -1;
  GLuint shadowTex = 0, shadowFbo = 0;
  int shadowSize = 0;          // texels a side of the shadow map as made
  bool shadowSmooth = true;    // its filter as set
  uint64_t shadowDrawnAt = 0;  // frame the shadow map was last drawn
  SceneTarget sceneTarget;
  GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
  GLuint cloudIbo = 0;                        // the clouds in view this frame
  std::vector<uint32_t> visibleCloudIndices;  // kept between frames for its capacity
  size_t particleCapacity = 0;
  GpuMeshCache meshes;
  SkyGeometry sky;
  std::vector<StaticChunk> chunks;
  uint64_t chunksVersion = 0;
  glm::mat4 shadowMatrix{1.0f};
  bool shadowsThisFrame = false;  // the shadow map holds casters this frame
  bool shadowReady = false;
  uint64_t frames = 0;

  RenderStats* stats = nullptr;

  void drawMesh(const GpuMesh& g) {
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    stats->drawCalls++;
    stats->triangles += g.indexCount / 3;
  }
  void drawMeshInstanced(const GpuMesh& g, int count) {
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
    stats->drawCalls++;
    stats->triangles += count * (g.indexCount / 3);
  }
  // Whether a shadow can fall on something with these world bounds this frame.
  bool shadowFallsOn(const Bounds& b) const {
    if (!shadowsThisFrame) return false;
    // One box per caster rather than their union: cars spread along the
    // road would otherwise make every cell between them pay for the lookup.
    for (const Bounds& r : receivers)
      if (b.min.x <= r.max.x && b.max.x >= r.min.x && b.min.y <= r.max.y && b.max.y >= r.min.y &&
          b.min.z <= r.max.z && b.max.z >= r.min.z)
        return true;
    return false;
  }
  const LitProgram& bindLit(bool shadowed, bool instanced) {
    const LitProgram& p = instanced ? (shadowed ? litShadowedInstanced : litPlainInstanced)
                                    : (shadowed ? litShadowed : litPlain);
    if (current != &p) {
      glUseProgram(p.id);
      current = &p;
    }
    return p;
  }
  // Picks the lit build for something with these world bounds and binds it.
  const LitProgram& litFor(const Bounds& b) { return bindLit(shadowFallsOn(b), false); }
  // One lit object in its material's colour; false when its mesh is not on the GPU.
  bool drawLit(const MeshDraw& it) {
    const GpuMesh* g = meshes.get(it.mesh);
    if (!g) return false;
    const LitProgram& p = litFor(it.bounds);
    p.setModel(it.world);
    p.setMaterial(*it.material, it.material->baseColor);
    drawMesh(*g);
    stats->objectsDrawn++;
    return true;
  }
  void drawOpaqueObjects(const std::vector<MeshDraw>& nearToFar);

  // Lets the rasteriser threads start on what is binned while the rest is
  // still being submitted; a software rasteriser otherwise waits for the swap.
  void flushNowAndThen() {
    if (stats->drawCalls % kDrawsPerFlush == kDrawsPerFlush - 1) glFlush();
  }

  void rebuildStaticIfNeeded() {
    if (chunksVersion == RenderRegistry::staticVersion) return;
    chunks = StaticBatcher::build(RenderRegistry::renderers);
    chunksVersion = RenderRegistry::staticVersion;
    int triangles = 0;
    for (const StaticChunk& c : chunks) triangles += c.mesh->triangleCount();
    logDiag("render: static scenery in ", chunks.size(), " chunks, ", triangles, " triangles");
  }
  void shadowPass(Camera* focus);
  bool ensureShadowMap(int size);
  void renderCamera(Camera& cam, int w, int h);
  void drawSky(const Material& skyMat, const glm::mat4& view, const glm::mat4& proj);
  void drawParticles(const glm::mat4& viewProj, const Camera& cam);
};

// (Re)makes the shadow map at this size; false when there is none to draw into.
bool Renderer::Impl::ensureShadowMap(int size) {
  if (shadowReady && shadowSmooth != RenderQuality::smoothShadows) {
    shadowSmooth = RenderQuality::smoothShadows;
    GLint filter = shadowSmooth ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  if (size == shadowSize) return shadowReady;
  if (shadowTex) glDeleteTextures(1, &shadowTex);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  shadowTex = shadowFbo = 0;
  shadowSize = size;
  shadowReady = false;
  if (size <= 0) return false;
  glGenTextures(1, &shadowTex);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  shadowSmooth = RenderQuality::smoothShadows;
  GLint filter = shadowSmooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowReady = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowDrawnAt = 0;
  return shadowReady;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) { impl_->stats = &stats_; }
Renderer::~Renderer() {
  if (!impl_->initialised) return;  // no GL objects to free
  impl_->meshes.clear();
  impl_->litPlain.destroy();
  impl_->litShadowed.destroy();
  impl_->litPlainInstanced.destroy();
  impl_->litShadowedInstanced.destroy();
  glDeleteProgram(impl_->depthProgram);
  glDeleteProgram(impl_->skyProgram);
  glDeleteProgram(impl_->particleProgram);
  impl_->ensureShadowMap(0);
  impl_->sceneTarget.destroy();
  glDeleteVertexArrays(1, &impl_->particleVao);
  glDeleteBuffers(1, &impl_->particleVbo);
  glDeleteBuffers(1, &impl_->particleIbo);
  if (impl_->cloudIbo) glDeleteBuffers(1, &impl_->cloudIbo);
}

bool Renderer::Impl::buildPrograms(std::string& error) {
  if (!litPlain.build(false, false, error) || !litShadowed.build(true, false, error) ||
      !litPlainInstanced.build(false, true, error) || !litShadowedInstanced.build(true, true, error))
    return false;
  depthProgram = gl::buildProgram((shaders::instancesDefine() + shaders::kDepthVertex).c_str(),
                                  shaders::kDepthFragment, error);
  skyProgram = gl::buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
  particleProgram = gl::buildProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!depthProgram || !skyProgram || !particleProgram) return false;
  depthModel = glGetUniformLocation(depthProgram, "uModels");
  depthViewProj = glGetUniformLocation(depthProgram, "uViewProj");
  skyViewProj = glGetUniformLocation(skyProgram, "uViewProj");
  skyRot = glGetUniformLocation(skyProgram, "uRot");
  skyTop = glGetUniformLocation(skyProgram, "uTop");
  skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
  skyBottom = glGetUniformLocation(skyProgram, "uBottom");
  skyCloud = glGetUniformLocation(skyProgram, "uCloud");
  skyIsCloud = glGetUniformLocation(skyProgram, "uIsCloud");
  particleViewProj = glGetUniformLocation(particleProgram, "uViewProj");
  return true;
}

bool Renderer::Impl::ensurePrograms() {
  if (programsReady) return true;
  if (programsFailed) return false;
  std::string error;
  programsReady = buildPrograms(error);
  programsFailed = !programsReady;
  if (programsFailed) logError("render: cannot build the 3D shaders (", error, "); the 3D scene is not drawn");
  return programsReady;
}

bool Renderer::init(std::string&) {
  Impl& s = *impl_;
  glGenVertexArrays(1, &s.particleVao);
  glGenBuffers(1, &s.particleVbo);
  glGenBuffers(1, &s.particleIbo);
  glBindVertexArray(s.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.particleIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);

  s.sky = SkyGeometry::make();
  s.initialised = true;
  return true;
}

void Renderer::invalidate() {
  impl_->chunks.clear();
  impl_->chunksVersion = 0;
  impl_->meshes.clear();
}

void Renderer::setInstancing(bool on) { impl_->maxInstances = on ? shaders::kMaxInstances : 1; }

void Renderer::render(int w, int h) {
  Impl& s = *impl_;
  stats_ = RenderStats{};
  if (!s.initialised || w <= 0 || h <= 0) return;
  if (++s.frames % 300 == 0) s.meshes.collect();
  long uploadsBefore = s.meshes.uploadCount();
  s.rebuildStaticIfNeeded();

  RenderQuality::sanitise();
  std::vector<Camera*> cams = Camera::activeCameras();
  if ((!cams.empty() || Camera::main()) && !s.ensurePrograms()) cams.clear();
  {
    PassTimer t(stats_.shadowMs);
    s.shadowPass(s.programsFailed ? nullptr : Camera::main());
    stats_.shadowTriangles = stats_.triangles;
    stats_.shadowDraws = stats_.drawCalls;
  }

  // The 3D scene below the window's size when asked, scaled up after.
  int sw = w, sh = h;
  bool scaled = false;
  if (RenderQuality::renderScale < 0.999f && !cams.empty()) {
    sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * RenderQuality::renderScale)));
    sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * RenderQuality::renderScale)));
    scaled = s.sceneTarget.bind(sw, sh);
  }
  if (!scaled) {
    sw = w, sh = h;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (cams.empty()) {
    glm::vec4 c = RenderSettings::clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* cam : uncoveredCameras(cams, sw, sh)) s.renderCamera(*cam, sw, sh);
  if (scaled) {
    PassTimer t(stats_.upscaleMs);
    s.sceneTarget.presentTo(w, h);
  }

  stats_.meshUploads = static_cast<int>(s.meshes.uploadCount() - uploadsBefore);

  // The UI draws next: blend on, no depth, whole window.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
  glUseProgram(0);
}

void Renderer::Impl::shadowPass(Camera* focus) {
  Light* sun = Light::sun();
  bool wanted = focus && sun && sun->shadows && RenderSettings::shadows &&
                ensureShadowMap(RenderQuality::shadowMapSize);
  // At a lower rate the map of a frame or two ago stands in: the cars have
  // moved a few centimetres, the lookups cost the same, the pass is saved.
  if (wanted && shadowsThisFrame &&
      frames - shadowDrawnAt < static_cast<uint64_t>(RenderQuality::shadowInterval))
    return;
  shadowMatrix = glm::mat4(1.0f);
  shadowsThisFrame = false;
  receivers.clear();
  if (!wanted) return;
  shadowDrawnAt = frames;
  stats->shadowDrawn = true;
  std::vector<const MeshRenderer*> casters;
  for (const MeshRenderer* r : RenderRegistry::renderers)
    if (r->castShadow && r->mesh && r->material && !r->material->transparent) casters.push_back(r);
  if (casters.empty()) return;

  float size = std::max(RenderSettings::shadowDistance, 5.0f);
  const Transform& ct = focus->transform();
  glm::vec3 flatForward = ct.forward();
  flatForward.y = 0;
  if (glm::length(flatForward) > 1e-3f) flatForward = glm::normalize(flatForward);
  glm::vec3 center = ct.position() + flatForward * (size * 0.35f);
  glm::vec3 dir = glm::normalize(sun->direction());
  glm::vec3 up = std::fabs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
  // Snap the centre to whole texels in light space so shadows do not crawl.
  glm::vec3 lc = glm::vec3(view * glm::vec4(center, 1.0f));
  float texel = size / static_cast<float>(shadowSize);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  float half = size * 0.5f;
  float depthRange = 200.0f;
  glm::mat4 proj = glm::orthoLH_NO(lc.x - half, lc.x + half, lc.y - half, lc.y + half, lc.z - depthRange,
                                   lc.z + depthRange);
  glm::mat4 viewProj = proj * view;
  Frustum frustum(viewProj);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram);
  glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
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
      receivers.push_back(draws[i].bounds);
      worlds[n] = draws[i].world;
    }
    if (!g) {
      receivers.resize(receivers.size() - static_cast<size_t>(n));
      continue;
    }
    glUniformMatrix4fv(depthModel, n, GL_FALSE, glm::value_ptr(worlds[0]));
    drawMeshInstanced(*g, n);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Shadows fall down and away from the sun: a few metres past the casters
  // (cars stand under 3 m) is all the ground that can be darkened.
  float reach = 3.0f * std::min(glm::length(glm::vec2(dir.x, dir.z)) / std::max(-dir.y, 0.2f), 5.0f) + 1.0f;
  for (Bounds& r : receivers) {
    r.min -= glm::vec3(reach, 6.0f, reach);
    r.max += glm::vec3(reach, 0.5f, reach);
  }
  shadowMatrix = viewProj;
  shadowsThisFrame = true;
}

void Renderer::Impl::renderCamera(Camera& cam, int w, int h) {
  glm::ivec4 viewport = viewportOf(cam, w, h);
  int vx = viewport.x, vy = viewport.y, vw = viewport.z, vh = viewport.w;
  if (vw <= 0 || vh <= 0) return;
  stats->camerasRendered++;
  stats->cameraOrder.push_back(cam.creationIndex());

  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  glm::mat4 view = cam.viewMatrix();
  glm::mat4 proj = cam.projectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
  glm::mat4 viewProj = proj * view;
  const Material* skyMat = RenderSettings::skybox.get();
  bool drawSkyAfter = false;
  switch (cam.clearFlags) {
    case ClearFlags::Sky:
      if (skyMat) {
        // The dome stops where its gradient has reached the bottom colour;
        // the clear paints the rest at memset speed.
        glm::vec4 bottom = skyMat->getColor(SkyDome::kBottomColor);
        glClearColor(bottom.r, bottom.g, bottom.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSkyAfter = true;
        break;
      }
      [[fallthrough]];
    case ClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Nothing: break;
  }

  Frustum frustum(viewProj);
  glm::vec3 camPos = cam.transform().position();
  std::vector<MeshDraw> opaque, transparent;
  for (const MeshRenderer* r : RenderRegistry::renderers) {
    if (!r->mesh || !r->material || r->material->shader != ShaderKind::Lit) continue;
    if (StaticBatcher::batchable(*r)) continue;
    glm::mat4 world = r->transform().localToWorld();
    Bounds wb = r->mesh->bounds().transformed(world);
    bool layerOn = (cam.cullingMask >> r->gameObject().layer()) & 1u;
    if (!layerOn || !frustum.intersects(wb)) {
      stats->objectsCulled++;
      continue;
    }
    float d = glm::length(wb.center() - camPos);
    (r->material->transparent ? transparent : opaque).push_back({r->meshAt(d), r->material.get(), world, wb, d});
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  LitFrame frame;
  frame.viewProj = viewProj;
  frame.shadowMatrix = shadowMatrix;
  Light* sun = Light::sun();
  if (sun) {
    frame.sunDir = glm::normalize(sun->direction());
    frame.sunColor = sun->color * sun->intensity;
  }
  frame.camPos = camPos;
  frame.camForward = cam.transform().forward();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  litShadowed.beginCamera(frame);
  litShadowedInstanced.beginCamera(frame);
  litPlainInstanced.beginCamera(frame);
  litPlain.beginCamera(frame);
  current = &litPlain;

  // Near to far, cars before scenery: the depth test then rejects hidden
  // pixels before they are shaded.
  std::sort(opaque.begin(), opaque.end(),
            [](const MeshDraw& x, const MeshDraw& y) { return x.distance < y.distance; });
  {
    PassTimer t(stats->objectsMs);
    int before = stats->triangles, drawsBefore = stats->drawCalls;
    drawOpaqueObjects(opaque);
    stats->objectTriangles += stats->triangles - before;
    stats->objectDraws += stats->drawCalls - drawsBefore;
  }
  PassTimer sceneryTimer(stats->sceneryMs);
  int trianglesBeforeScenery = stats->triangles;
  // Near to far so the depth test saves shading; backdrop chunks (snowfield,
  // far mountains) lie behind everything, so they go last. A fogged chunk
  // entirely beyond the fog's end would only paint fog colour over the
  // snowfield's identical fog colour, so it is skipped.
  glm::vec3 camForward = cam.transform().forward();
  bool fogOn = RenderSettings::fog;
  std::vector<std::pair<float, const StaticChunk*>> visibleChunks;
  for (const StaticChunk& c : chunks) {
    // Another version of this cell (nearer or farther detail) is drawn instead.
    if (!c.inBand(camPos)) continue;
    bool layerOn = (cam.cullingMask >> c.layer) & 1u;
    if (!layerOn || !frustum.intersects(c.bounds) ||
        (fogOn && c.material->fog && !c.backdrop &&
         nearestDepth(c.bounds, camPos, camForward) > RenderSettings::fogEnd)) {
      stats->chunksCulled++;
      continue;
    }
    glm::vec3 nearest = glm::clamp(camPos, c.bounds.min, c.bounds.max);
    float key = glm::length(nearest - camPos) + (c.backdrop ? 1e9f : 0.0f);
    visibleChunks.push_back({key, &c});
  }
  std::sort(visibleChunks.begin(), visibleChunks.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [dist, c] : visibleChunks) {
    const GpuMesh* g = meshes.get(c->mesh);
    if (!g) continue;
    const LitProgram& p = litFor(c->bounds);
    p.setModel(glm::mat4(1.0f));
    p.setMaterial(*c->material, glm::vec4(1.0f));
    drawMesh(*g);
    flushNowAndThen();
    stats->chunksDrawn++;
  }
  sceneryTimer.stop();
  stats->sceneryTriangles += stats->triangles - trianglesBeforeScenery;
  if (drawSkyAfter) {
    PassTimer t(stats->skyMs);
    drawSky(*skyMat, view, proj);
    glUseProgram(litPlain.id);
    current = &litPlain;
  }
  if (!transparent.empty()) {
    PassTimer t(stats->transparentMs);
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshDraw& it : transparent) drawLit(it);
    glDepthMask(GL_TRUE);
  }
  PassTimer t(stats->particlesMs);
  drawParticles(viewProj, cam);
}

void Renderer::Impl::drawOpaqueObjects(const std::vector<MeshDraw>& nearToFar) {
  // Same mesh, material and lit build: one instanced draw, placed where its
  // nearest member falls in the near-to-far order (a field of cars shares a
  // few wheel, body and award-box meshes).
  std::vector<MeshBatch> batches;
  std::vector<size_t> open;  // batches still taking members
  for (const MeshDraw& it : nearToFar) {
    bool shadowed = shadowFallsOn(it.bounds);
    MeshBatch* into = nullptr;
    for (size_t k = 0; k < open.size() && !into; ++k) {
      MeshBatch& b = batches[open[k]];
      if (b.first->mesh == it.mesh && b.first->material == it.material && b.shadowed == shadowed) {
        into = &b;
        if (static_cast<int>(b.worlds.size()) + 1 >= maxInstances)
          open.erase(open.begin() + static_cast<long>(k));
      }
    }
    if (!into) {
      batches.push_back({&it, shadowed, {}});
      into = &batches.back();
      if (maxInstances > 1) open.push_back(batches.size() - 1);
    }
    into->worlds.push_back(it.world);
  }
  for (const MeshBatch& b : batches) {
    const GpuMesh* g = meshes.get(b.first->mesh);
    if (!g) continue;
    auto count = static_cast<int>(b.worlds.size());
    const LitProgram& p = bindLit(b.shadowed, count > 1);
    if (count > 1)
      p.setModels(b.worlds.data(), count);
    else
      p.setModel(b.worlds[0]);
    p.setMaterial(*b.first->material, b.first->material->baseColor);
    if (count > 1)
      drawMeshInstanced(*g, count);
    else
      drawMesh(*g);
    stats->objectsDrawn += count;
    flushNowAndThen();
  }
}

void Renderer::Impl::drawSky(const Material& m, const glm::mat4& view, const glm::mat4& proj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram);
  glm::mat4 rotOnly = view;
  rotOnly[3] = glm::vec4(0, 0, 0, 1);
  glm::mat4 vp = proj * rotOnly;
  glUniformMatrix4fv(skyViewProj, 1, GL_FALSE, glm::value_ptr(vp));
  // A positive angle turns +Z towards +X, as a heading does.
  float a = glm::radians(m.getFloat(SkyDome::kRotation, 0.0f));
  glm::mat3 rot(std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a));
  glm::mat3 identity(1.0f);
  glUniform3fv(skyTop, 1, glm::value_ptr(glm::vec3(m.getColor(SkyDome::kTopColor))));
  glUniform3fv(skyHorizon, 1, glm::value_ptr(glm::vec3(m.getColor(SkyDome::kHorizonColor))));
  glUniform3fv(skyBottom, 1, glm::value_ptr(glm::vec3(m.getColor(SkyDome::kBottomColor))));
  glUniform4fv(skyCloud, 1, glm::value_ptr(m.getColor(SkyDome::kCloudColor)));

  glUniformMatrix3fv(skyRot, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform1f(skyIsCloud, 0.0f);
  if (const GpuMesh* dome = meshes.get(sky.dome)) drawMesh(*dome);

  float cover = std::clamp(m.getFloat(SkyDome::kCloudCover, 0.5f), 0.0f, 1.0f);
  int clouds = static_cast<int>(std::lround(cover * static_cast<float>(sky.cloudCount)));
  if (const GpuMesh* cl = meshes.get(sky.clouds); cl && clouds > 0) {
    glUniformMatrix3fv(skyRot, 1, GL_FALSE, glm::value_ptr(rot));
    glUniform1f(skyIsCloud, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(cl->vao);
    GLsizei count = std::min<GLsizei>(cl->indexCount, clouds * sky.trianglesPerCloud * 3);
    // Only the clouds in view, still one draw in their blending order: most
    // of the ring lies behind or beside the camera.
    Frustum inView(vp);
    const std::vector<uint32_t>& all = sky.clouds->indices;
    size_t perCloud = static_cast<size_t>(sky.trianglesPerCloud) * 3;
    visibleCloudIndices.clear();
    for (int c = 0; c < clouds && static_cast<size_t>(c) < sky.cloudBounds.size(); ++c) {
      Bounds turned;
      const Bounds& b = sky.cloudBounds[static_cast<size_t>(c)];
      for (int k = 0; k < 8; ++k)
        turned.encapsulate(
            rot * glm::vec3(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z));
      size_t first = static_cast<size_t>(c) * perCloud;
      if (inView.intersects(turned) && first + perCloud <= all.size())
        visibleCloudIndices.insert(visibleCloudIndices.end(), all.begin() + static_cast<long>(first),
                                   all.begin() + static_cast<long>(first + perCloud));
    }
    if (visibleCloudIndices.size() < static_cast<size_t>(count)) {
      count = static_cast<GLsizei>(visibleCloudIndices.size());
      if (!cloudIbo) glGenBuffers(1, &cloudIbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cloudIbo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(visibleCloudIndices.size() * sizeof(uint32_t)),
                   visibleCloudIndices.data(), GL_STREAM_DRAW);
    }
    if (count > 0) {
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
      stats->drawCalls++;
      stats->triangles += count / 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cl->ibo);  // the cloud mesh's own, kept in its vertex array
    glBindVertexArray(0);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::drawParticles(const glm::mat4& viewProj, const Camera& cam) {
  const auto& systems = ParticleSystem::liveSystems();
  if (systems.empty()) return;
  const Transform& ct = cam.transform();
  glm::vec3 right = ct.right(), up = ct.up(), camPos = ct.position(), forward = ct.forward();
  float tanHalfFov = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  std::vector<ParticleVertex> verts;
  std::vector<uint32_t> idx;
  struct Range {
    size_t first, count;
    bool additive;
  };
  std::vector<Range> ranges;
  // Systems far first; inside one system particles keep birth order.
  std::vector<const ParticleSystem*> order(systems.begin(), systems.end());
  std::sort(order.begin(), order.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
    return glm::length(a->transform().position() - camPos) > glm::length(b->transform().position() - camPos);
  });
  for (const ParticleSystem* ps : order) {
    if (ps->particles().empty()) continue;
    if (!((cam.cullingMask >> ps->gameObject().layer()) & 1u)) continue;
    glm::mat4 toWorld = ps->simulationSpace == SimulationSpace::Local ? ps->transform().localToWorld()
                                                                      : glm::mat4(1.0f);
    size_t first = idx.size();
    // A lower quality draws an even share of each system's particles.
    float share = RenderQuality::particleShare, owed = 0.5f;
    for (const Particle& p : ps->particles()) {
      owed += share;
      if (owed < 1.0f) continue;
      owed -= 1.0f;
      float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      glm::vec4 c = glm::mix(ps->startColor, ps->endColor, t);
      float half = 0.5f * glm::mix(ps->startSize, ps->endSize, t);
      glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
      c.a *= nearFade(glm::dot(centre - camPos, forward), half, cam.nearClip, tanHalfFov, ps->nearFade);
      if (c.a < kInvisibleAlpha) continue;
      auto base = static_cast<uint32_t>(verts.size());
      // A round quad facing the camera, or a streak lying along the
      // particle's path, turned about it to face the camera (seen end on,
      // round again).
      glm::vec3 across = right * half, along = up * half;
      if (ps->stretchLength > 0.0f) {
        glm::vec3 v = ps->simulationSpace == SimulationSpace::Local ? glm::mat3(toWorld) * p.velocity : p.velocity;
        glm::vec3 side = glm::cross(v, centre - camPos);
        float sideLength = glm::length(side);
        if (sideLength > 1e-3f * glm::length(v) * glm::length(centre - camPos)) {
          along = glm::normalize(v) * (half + 0.5f * ps->stretchLength);
          across = side / sideLength * half;
        }
      }
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (auto& k : corners) {
        glm::vec3 q = centre + across * k[0] + along * k[1];
        verts.push_back({{q.x, q.y, q.z}, {k[0] * 0.5f + 0.5f, k[1] * 0.5f + 0.5f}, {c.r, c.g, c.b, c.a}});
      }
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (idx.size() == first) continue;
    // Neighbours in the far-to-near order that blend alike share one draw.
    if (!ranges.empty() && ranges.back().additive == ps->additive)
      ranges.back().count += idx.size() - first;
    else
      ranges.push_back({first, idx.size() - first, ps->additive});
    stats->particlesDrawn += static_cast<int>((idx.size() - first) / 6);
  }
  if (ranges.empty()) return;
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STREAM_DRAW);
  glUseProgram(particleProgram);
  glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  for (const Range& r : ranges) {
    glBlendFunc(GL_SRC_ALPHA, r.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(r.first * sizeof(uint32_t)));
    stats->drawCalls++;
    stats->triangles += static_cast<int>(r.count / 3);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace bl
