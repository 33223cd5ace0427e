/*
 * Prepares one camera's share of a frame: it turns the normalised rectangle into pixels, finds
 * cameras that later ones will hide, clears the target and sorts visible dynamic objects into draw
 * lists. The cover test uses the same rounded pixels as viewportOf, so both agree on edges. No
 * state is kept here between calls; results go to return values, the caller's lists and counters,
 * and GL.
 */
#include "platform/render/camera_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/sky_dome.h"
#include "platform/render/static_batcher.h"

namespace bl {

glm::ivec4 viewportOf(const Camera& cam, int w, int h) {
  int vx = static_cast<int>(std::lround(cam.rect.x * static_cast<float>(w)));
  int vy = static_cast<int>(std::lround(cam.rect.y * static_cast<float>(h)));
  int vw = static_cast<int>(std::lround(cam.rect.width * static_cast<float>(w)));
  int vh = static_cast<int>(std::lround(cam.rect.height * static_cast<float>(h)));
  vx = std::clamp(vx, 0, w);
  vy = std::clamp(vy, 0, h);
  return {vx, vy, std::clamp(vw, 0, w - vx), std::clamp(vh, 0, h - vy)};
}

std::vector<Camera*> uncoveredCameras(const std::vector<Camera*>& inOrder, int w, int h) {
  std::vector<Camera*> out;
  for (size_t i = 0; i < inOrder.size(); ++i) {
    glm::ivec4 v = viewportOf(*inOrder[i], w, h);
    bool covered = false;
    for (size_t j = i + 1; j < inOrder.size() && !covered; ++j) {
      const Camera& later = *inOrder[j];
      // A later camera that keeps the colour lets earlier pixels show through, so it cannot cover
      // anything.
      if (later.clearFlags != ClearFlags::Sky && later.clearFlags != ClearFlags::SolidColor) continue;
      glm::ivec4 o = viewportOf(later, w, h);
      covered = o.x <= v.x && o.y <= v.y && o.x + o.z >= v.x + v.z && o.y + o.w >= v.y + v.w;
    }
    if (!covered) out.push_back(inOrder[i]);
  }
  return out;
}

// glClear is bounded by the scissor box, not by glViewport, so confining it to the camera's
// rectangle depends on the caller's scissor state.
bool clearForCamera(const Camera& cam, const Material* sky) {
  switch (cam.clearFlags) {
    case ClearFlags::Sky:
      if (sky) {
        // The dome stops where its gradient has reached the bottom colour;
        // the clear paints the rest at memset speed.
        glm::vec4 bottom = sky->getColor(SkyDome::kBottomColor);
        glClearColor(bottom.r, bottom.g, bottom.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
      }
      [[fallthrough]];
    case ClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return false;
    case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); return false;
    case ClearFlags::Nothing: return false;
  }
  return false;
}

// Appends without emptying the lists. Renderers skipped by the first two tests are not counted as
// culled.
void pickObjectsInView(const Camera& cam, const Frustum& frustum, std::vector<MeshDraw>& opaque,
                       std::vector<MeshDraw>& transparent, RenderStats& stats) {
  glm::vec3 camPos = cam.transform().position();
  for (const MeshRenderer* r : RenderRegistry::renderers) {
    if (!r->mesh || !r->material || r->material->shader != ShaderKind::Lit) continue;
    if (StaticBatcher::batchable(*r)) continue;
    glm::mat4 world = r->transform().localToWorld();
    Bounds wb = r->mesh->bounds().transformed(world);
    // The layer must be 0..31 for this shift; layer 3 under mask 0xfffffff7 yields 0 and is
    // culled.
    bool layerOn = (cam.cullingMask >> r->gameObject().layer()) & 1u;
    if (!layerOn || !frustum.intersects(wb)) {
      stats.objectsCulled++;
      continue;
    }
    float d = glm::length(wb.center() - camPos);
    (r->material->transparent ? transparent : opaque).push_back({r->meshAt(d), r->material.get(), world, wb, d});
  }
}

}  // namespace bl
