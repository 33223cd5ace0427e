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
