#pragma once
/// StaticBatcher: merges static MeshRenderers into world-space chunk meshes.
///
/// Triangles are grouped by what their material does to the shader (unlit,
/// fog, emissive), by layer, and by the square cell of the ground plane their
/// centre lies in, so one big mesh (a forest, the terrain) splits into cells;
/// triangles wider than a cell (a snowfield, far mountains) form backdrop
/// chunks that are drawn after the rest. The
/// material's baseColor is baked into the vertex colours, so scenery painted
/// with many one-colour materials still merges into few draws. Each chunk is
/// culled on its own bounds. Transparent and sky materials are never batched.
///
/// Distance bands (MeshRenderer::drawFrom/drawTo) give simpler far versions:
/// a cell holding banded triangles gets one chunk a step between its band
/// edges, each with every triangle drawn at that distance (the unbanded
/// road and land copied into each), so a cell is still one draw whichever
/// version the camera's distance picks.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace bl {

class MeshRenderer;

/// One merged piece of static scenery.
struct StaticChunk {
  std::shared_ptr<Mesh> mesh;          ///< world space, base colour baked in
  std::shared_ptr<Material> material;  ///< shading flags and emissive of the group
  int layer = 0;
  Bounds bounds;          ///< world space
  int sourceCount = 0;    ///< renderers with triangles in it
  bool backdrop = false;  ///< triangles wider than a cell: drawn last
  /// Drawn while the camera's ground-plane distance to `area` is in
  /// [drawFrom, drawTo): the chunks of one cell share the area, so exactly
  /// one of its versions is drawn from anywhere.
  float drawFrom = 0.0f, drawTo = 1e30f;
  glm::vec2 areaMin{0.0f}, areaMax{0.0f};  ///< the cell (x, z); a backdrop's own bounds

  /// Ground-plane metres from `camera` to the chunk's area (0 inside it).
  float areaDistance(glm::vec3 camera) const;
  /// True when this version of its cell is the one to draw from `camera`.
  bool inBand(glm::vec3 camera) const;
};

struct StaticBatcher {
  /// Side of a chunk cell, metres: big enough to keep the count low on a
  /// circuit, small enough that culling still drops what is behind the camera.
  static constexpr float kCellSize = 120.0f;

  /// True when this renderer goes into a batch rather than its own draw.
  static bool batchable(const MeshRenderer& r);
  /// Builds the chunks for the batchable renderers in `renderers`.
  static std::vector<StaticChunk> build(const std::vector<MeshRenderer*>& renderers);
};

}  // namespace bl
