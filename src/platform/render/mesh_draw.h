#pragma once
/// MeshDraw: a mesh picked for this frame's pass, with what drawing it needs;
/// and the counted draw calls every pass makes.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace bl {

class Material;

struct MeshDraw {
  std::shared_ptr<Mesh> mesh;
  const Material* material;  ///< null in the shadow pass
  glm::mat4 world;
  Bounds bounds;   ///< world space
  float distance;  ///< camera to the bounds' centre, metres
};

/// One draw of the whole mesh, counted in `stats`.
inline void drawMesh(const GpuMesh& g, RenderStats& stats) {
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  stats.drawCalls++;
  stats.triangles += g.indexCount / 3;
}

/// `count` copies of the mesh in one draw (the program holds their matrices).
inline void drawMeshInstanced(const GpuMesh& g, int count, RenderStats& stats) {
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
  stats.drawCalls++;
  stats.triangles += count * (g.indexCount / 3);
}

/// Lets the rasteriser threads start on what is binned while the rest is
/// still being submitted; a software rasteriser otherwise waits for the swap.
inline void flushNowAndThen(const RenderStats& stats) {
  constexpr int kDrawsPerFlush = 32;
  if (stats.drawCalls % kDrawsPerFlush == kDrawsPerFlush - 1) glFlush();
}

}  // namespace bl
