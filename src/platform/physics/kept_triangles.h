#pragma once
// Track-mesh triangles kept across steps for queries that ask the same mesh
// about a slowly moving box every step (a car's wheel rays, its hull boxes).
// A kept set holds what the mesh tree reports for a larger box, each triangle
// with the tree's own quantized box for it; a query inside the kept box then
// gets exactly the triangles the tree would report, in the tree's order,
// without walking the tree. Private to bl_physics.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace bl::physics_detail {

/// A track triangle in its mesh's frame, with what the tests on it need worked
/// out once: the same values Bullet's triangle ray test computes per call.
struct KeptTriangle {
  btVector3 v[3];
  btVector3 normal;            // (v1 - v0) × (v2 - v0), not normalised
  btVector3 unitNormal;        // normal made unit length (zero for a degenerate triangle)
  btScalar planeDistance = 0;  // v0 · normal
  btScalar edgeTolerance = 0;  // how far outside an edge still counts, scaled like normal²
  btVector3 lo, hi;            // bounds of the corners
  unsigned short boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};  // mesh tree's quantized box
  int partId = 0, triangleIndex = 0;
};

/// Fills the precomputed fields of a triangle from its corners; the quantized
/// box only with a quantized `tree` (may be null).
void prepareKeptTriangle(KeptTriangle& tri, const btQuantizedBvh* tree);

/// The mesh's quantized tree, or null when it has none (then there is nothing to
/// key a kept box on and the mesh is asked every time).
const btQuantizedBvh* quantizedTree(const btCollisionShape* shape);

/// The mesh tree's overlap test of two quantized boxes.
inline bool quantizedOverlap(const unsigned short* minA, const unsigned short* maxA, const unsigned short* minB,
                             const unsigned short* maxB) {
  for (int i = 0; i < 3; ++i)
    if (minA[i] > maxB[i] || maxA[i] < minB[i]) return false;
  return true;
}

/// Every triangle of one mesh, prepared once: indexed by part and triangle
/// index, as the mesh tree names them.
struct MeshTriangles {
  std::vector<KeptTriangle> all;
  std::vector<size_t> partStart;         // index in `all` of each part's first triangle
  const btQuantizedBvh* tree = nullptr;  // the tree whose quantized boxes they carry

  const KeptTriangle& at(int part, int triangle) const {
    return all[partStart[size_t(part)] + size_t(triangle)];
  }
  /// Reads and prepares every triangle of `mesh`, whose quantized tree is `tree`.
  static std::shared_ptr<const MeshTriangles> of(const btBvhTriangleMeshShape& mesh,
                                                 const btQuantizedBvh& tree);
};

/// The prepared triangles of `mesh`: kept with the collider that owns the shape,
/// so each mesh is read once. For a shape that is not a collider's, `known`
/// serves while it is for this tree; otherwise they are read afresh.
std::shared_ptr<const MeshTriangles> trianglesOf(const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree,
                                                 const std::shared_ptr<const MeshTriangles>& known);

/// The triangles of one mesh inside a quantized box, in tree order.
struct KeptTriangles {
  unsigned short boxMin[3] = {0, 0, 0}, boxMax[3] = {0, 0, 0};
  std::shared_ptr<const MeshTriangles> table;  // what `triangles` point into
  std::vector<const KeptTriangle*> triangles;

  /// Whether these are `tree`'s triangles and the quantized query box lies
  /// inside the kept one: then they answer the query as the tree would.
  bool answers(const btQuantizedBvh& tree, const unsigned short* qMin, const unsigned short* qMax) const {
    if (!table || table->tree != &tree) return false;
    for (int i = 0; i < 3; ++i)
      if (qMin[i] < boxMin[i] || qMax[i] > boxMax[i]) return false;
    return true;
  }
  /// Asks the mesh tree again, for the mesh-frame box lo..hi.
  void gather(const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree, const btVector3& lo,
              const btVector3& hi);
};

}  // namespace bl::physics_detail
