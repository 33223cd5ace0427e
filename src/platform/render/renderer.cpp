#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/memory_trim.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/frustum.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/light.h"
#include "platform/render/lit_pass_context.h"
#include "platform/render/lit_program.h"
#include "platform/render/object_pass.h"
#include "platform/render/particle_pass.h"
#include "platform/render/pass_timer.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_shaders.h"
#include "platform/render/scene_target.h"
#include "platform/render/scenery_pass.h"
#include "platform/render/shadow_pass.h"
#include "platform/render/sky_pass.h"

namespace bl {

struct Renderer::Impl {
  bool initialised = false;
  // The 3D programs are built when a camera first needs them (a menu, which
  // draws none, never waits for them).
  bool programsReady = false, programsFailed = false;
  LitProgramSet lit;
  ShadowPass shadows;
  SceneryPass scenery;
  SkyPass sky;
  ParticlePass particles;
  SceneTarget sceneTarget;
  GpuMeshCache meshes;
  int maxInstances = shaders::kMaxInstances;  // 1: instancing off
  uint64_t frames = 0;
  RenderStats* stats = nullptr;
  int memoryTrimmer = -1;

  bool buildPrograms(std::string& error) {
    return lit.build(error) && shadows.build(error) && sky.build(error) && particles.build(error);
  }
  bool ensurePrograms();
  bool beginSceneTarget(int w, int h, bool anyCamera, int& sw, int& sh);
  void renderCamera(Camera& cam, int w, int h);
  LitPassContext beginLitPasses(const Camera& cam, const glm::mat4& viewProj);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) { impl_->stats = &stats_; }

Renderer::~Renderer() {
  if (!impl_->initialised) return;  // no GL objects to free
  removeMemoryTrimmer(impl_->memoryTrimmer);
  impl_->meshes.clear();
  impl_->lit.destroy();
  impl_->shadows.destroy();
  impl_->sky.destroy();
  impl_->particles.destroy();
  impl_->sceneTarget.destroy();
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
  impl_->particles.init();
  impl_->sky.init();
  impl_->initialised = true;
  // Low memory: what has not been drawn for a second (far versions not in
  // view, a left scene's meshes) is uploaded again when it is next drawn.
  impl_->memoryTrimmer = addMemoryTrimmer("GPU meshes", [s = impl_.get()] {
    constexpr uint64_t kKeepFrames = 60;
    return s->meshes.dropUnusedSince(s->frames > kKeepFrames ? s->frames - kKeepFrames : 0);
  });
  return true;
}

void Renderer::invalidate() {
  impl_->scenery.invalidate();
  impl_->meshes.clear();
}

void Renderer::setInstancing(bool on) { impl_->maxInstances = on ? shaders::kMaxInstances : 1; }

void Renderer::render(int w, int h) {
  Impl& s = *impl_;
  stats_ = RenderStats{};
  if (!s.initialised || w <= 0 || h <= 0) return;
  if (++s.frames % 300 == 0) s.meshes.collect();
  s.meshes.setFrame(s.frames);
  long uploadsBefore = s.meshes.uploadCount();
  s.scenery.rebuildIfNeeded();

  RenderQuality::sanitise();
  std::vector<Camera*> cams = Camera::activeCameras();
  if ((!cams.empty() || Camera::main()) && !s.ensurePrograms()) cams.clear();
  {
    PassTimer t(stats_.shadowMs);
    s.shadows.draw(s.programsFailed ? nullptr : Camera::main(), s.frames, s.meshes, s.maxInstances, stats_);
    stats_.shadowTriangles = stats_.triangles;
    stats_.shadowDraws = stats_.drawCalls;
  }

  int sw = w, sh = h;
  bool scaled = s.beginSceneTarget(w, h, !cams.empty(), sw, sh);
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

// Binds what the 3D scene draws into: below the window's size when the
// quality asks (scaled up after; true), else the window. `sw` x `sh` is the
// size bound. With no camera, clears it to the settings' colour.
bool Renderer::Impl::beginSceneTarget(int w, int h, bool anyCamera, int& sw, int& sh) {
  bool scaled = false;
  if (RenderQuality::renderScale < 0.999f && anyCamera) {
    sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * RenderQuality::renderScale)));
    sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * RenderQuality::renderScale)));
    scaled = sceneTarget.bind(sw, sh);
  }
  if (!scaled) {
    sw = w, sh = h;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!anyCamera) {
    glm::vec4 c = RenderSettings::clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  return scaled;
}

// Depth test on, no blending, and every lit build told this camera's view,
// sun and shadow map.
LitPassContext Renderer::Impl::beginLitPasses(const Camera& cam, const glm::mat4& viewProj) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  LitFrame frame;
  frame.viewProj = viewProj;
  frame.shadowMatrix = shadows.matrix();
  if (Light* sun = Light::sun()) {
    frame.sunDir = glm::normalize(sun->direction());
    frame.sunColor = sun->color * sun->intensity;
  }
  frame.camPos = cam.transform().position();
  frame.camForward = cam.transform().forward();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows.texture());
  lit.beginCamera(frame);
  return {lit, shadows, meshes, *stats, maxInstances};
}

// One camera's passes: clear, opaque objects near to far, static scenery,
// the sky where nothing was drawn, transparent objects, particles.
void Renderer::Impl::renderCamera(Camera& cam, int w, int h) {
  glm::ivec4 viewport = viewportOf(cam, w, h);
  if (viewport.z <= 0 || viewport.w <= 0) return;
  stats->camerasRendered++;
  stats->cameraOrder.push_back(cam.creationIndex());

  glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  glDepthMask(GL_TRUE);
  glm::mat4 view = cam.viewMatrix();
  glm::mat4 proj = cam.projectionMatrix(static_cast<float>(viewport.z) / static_cast<float>(viewport.w));
  glm::mat4 viewProj = proj * view;
  const Material* skyMaterial = RenderSettings::skybox.get();
  bool drawSkyAfter = clearForCamera(cam, skyMaterial);

  Frustum frustum(viewProj);
  std::vector<MeshDraw> opaque, transparent;
  pickObjectsInView(cam, frustum, opaque, transparent, *stats);
  LitPassContext context = beginLitPasses(cam, viewProj);

  // Near to far, cars before scenery: the depth test then rejects hidden
  // pixels before they are shaded.
  std::sort(opaque.begin(), opaque.end(),
            [](const MeshDraw& x, const MeshDraw& y) { return x.distance < y.distance; });
  {
    PassTimer t(stats->objectsMs);
    int before = stats->triangles, drawsBefore = stats->drawCalls;
    drawOpaqueObjects(context, opaque);
    stats->objectTriangles += stats->triangles - before;
    stats->objectDraws += stats->drawCalls - drawsBefore;
  }
  {
    PassTimer t(stats->sceneryMs);
    int before = stats->triangles;
    scenery.draw(context, cam, frustum);
    t.stop();
    stats->sceneryTriangles += stats->triangles - before;
  }
  if (drawSkyAfter) {
    PassTimer t(stats->skyMs);
    sky.draw(*skyMaterial, view, proj, meshes, *stats);
    lit.rebindPlain();
  }
  if (!transparent.empty()) {
    PassTimer t(stats->transparentMs);
    drawTransparentObjects(context, transparent);
  }
  PassTimer t(stats->particlesMs);
  particles.draw(viewProj, cam, *stats);
}

}  // namespace bl
