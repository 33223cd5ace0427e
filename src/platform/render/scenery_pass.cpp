/*
 * Merges the registry's renderers into chunks once per static version, then culls, sorts and draws
 * those chunks for one camera at a time. rebuildIfNeeded has to run before draw, which only reads
 * chunks_ and would otherwise show old scenery or none. draw first gathers pointers with sort
 * keys, then asks for GPU meshes only for the chunks that survived culling.
 */
#include "platform/render/scenery_pass.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_draw.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"

namespace bl {

namespace {
// Smallest view depth (along the camera's forward) of any point of the box.
float nearestDepth(const Bounds& b, glm::vec3 camPos, glm::vec3 forward) {
  // Per axis, the box side that lies least far along forward: looking along +Z from z = 0 at a box
  // spanning z 20 to 30 picks z = 20, so the depth is 20.
  glm::vec3 corner(forward.x < 0 ? b.max.x : b.min.x, forward.y < 0 ? b.max.y : b.min.y,
                   forward.z < 0 ? b.max.z : b.min.z);
  return glm::dot(corner - camPos, forward);
}
}  // namespace

void SceneryPass::rebuildIfNeeded() {
  if (version_ == RenderRegistry::staticVersion) return;
  chunks_ = StaticBatcher::build(RenderRegistry::renderers);
  version_ = RenderRegistry::staticVersion;
  int triangles = 0;
  for (const StaticChunk& c : chunks_) triangles += c.mesh->triangleCount();
  logDiag("render: static scenery in ", chunks_.size(), " chunks, ", triangles, " triangles");
}

void SceneryPass::invalidate() {
  chunks_.clear();
  version_ = 0;
}

void SceneryPass::draw(LitPassContext& context, const Camera& camera, const Frustum& frustum) {
  glm::vec3 camPos = camera.transform().position();
  glm::vec3 camForward = camera.transform().forward();
  bool fogOn = RenderSettings::fog;
  std::vector<std::pair<float, const StaticChunk*>> visibleChunks;
  for (const StaticChunk& c : chunks_) {
    // Another version of this cell (nearer or farther detail) is drawn instead.
    if (!c.inBand(camPos)) continue;
    bool layerOn = (camera.cullingMask >> c.layer) & 1u;
    if (!layerOn || !frustum.intersects(c.bounds) ||
        (fogOn && c.material->fog && !c.backdrop &&
         nearestDepth(c.bounds, camPos, camForward) > RenderSettings::fogEnd)) {
      // Chunks outside their distance band left the loop earlier and are not counted here.
      context.stats.chunksCulled++;
      continue;
    }
    glm::vec3 nearest = glm::clamp(camPos, c.bounds.min, c.bounds.max);
    // The distance is 0 when the camera is inside the box; the large offset puts backdrops after
    // all ordinary chunks.
    float key = glm::length(nearest - camPos) + (c.backdrop ? 1e9f : 0.0f);
    visibleChunks.push_back({key, &c});
  }
  std::sort(visibleChunks.begin(), visibleChunks.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [distance, c] : visibleChunks) {
    const GpuMesh* g = context.meshes.get(c->mesh);
    if (!g) continue;
    const LitProgram& p = context.programFor(c->bounds);
    // Chunk vertices are already in world space, so the model matrix is identity.
    p.setModel(glm::mat4(1.0f));
    p.setMaterial(*c->material, glm::vec4(1.0f));
    drawMesh(*g, context.stats);
    flushNowAndThen(context.stats);
    context.stats.chunksDrawn++;
  }
}

}  // namespace bl
