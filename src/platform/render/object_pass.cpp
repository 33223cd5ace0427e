#include "platform/render/object_pass.h"

#include <algorithm>

#include "platform/render/material.h"

namespace bl {

namespace {
// Objects of one mesh (and material, and lit build) that go out as one
// instanced draw, placed in the order of its nearest member.
struct MeshBatch {
  const MeshDraw* first;
  bool shadowed;
  std::vector<glm::mat4> worlds;
};

// Same mesh, material and lit build: one instanced draw, placed where its
// nearest member falls in the near-to-far order (a field of cars shares a few
// wheel, body and award-box meshes).
std::vector<MeshBatch> batchesOf(const LitPassContext& context, const std::vector<MeshDraw>& nearToFar) {
  std::vector<MeshBatch> batches;
  std::vector<size_t> open;  // batches still taking members
  for (const MeshDraw& it : nearToFar) {
    bool shadowed = context.shadows.fallsOn(it.bounds);
    MeshBatch* into = nullptr;
    for (size_t k = 0; k < open.size() && !into; ++k) {
      MeshBatch& b = batches[open[k]];
      if (b.first->mesh == it.mesh && b.first->material == it.material && b.shadowed == shadowed) {
        into = &b;
        if (static_cast<int>(b.worlds.size()) + 1 >= context.maxInstances)
          open.erase(open.begin() + static_cast<long>(k));
      }
    }
    if (!into) {
      batches.push_back({&it, shadowed, {}});
      into = &batches.back();
      if (context.maxInstances > 1) open.push_back(batches.size() - 1);
    }
    into->worlds.push_back(it.world);
  }
  return batches;
}
}  // namespace

void drawOpaqueObjects(LitPassContext& context, const std::vector<MeshDraw>& nearToFar) {
  for (const MeshBatch& b : batchesOf(context, nearToFar)) {
    const GpuMesh* g = context.meshes.get(b.first->mesh);
    if (!g) continue;
    auto count = static_cast<int>(b.worlds.size());
    const LitProgram& p = context.programs.bind(b.shadowed, count > 1);
    if (count > 1)
      p.setModels(b.worlds.data(), count);
    else
      p.setModel(b.worlds[0]);
    p.setMaterial(*b.first->material, b.first->material->baseColor);
    if (count > 1)
      drawMeshInstanced(*g, count, context.stats);
    else
      drawMesh(*g, context.stats);
    context.stats.objectsDrawn += count;
    flushNowAndThen(context.stats);
  }
}

void drawTransparentObjects(LitPassContext& context, std::vector<MeshDraw>& transparent) {
  std::sort(transparent.begin(), transparent.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const MeshDraw& it : transparent) {
    const GpuMesh* g = context.meshes.get(it.mesh);
    if (!g) continue;
    const LitProgram& p = context.programFor(it.bounds);
    p.setModel(it.world);
    p.setMaterial(*it.material, it.material->baseColor);
    drawMesh(*g, context.stats);
    context.stats.objectsDrawn++;
  }
  glDepthMask(GL_TRUE);
}

}  // namespace bl
