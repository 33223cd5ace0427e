#pragma once
// The quantized tree of a track mesh, built as Bullet builds it, node for node
// and bit for bit, in a fraction of the time. Bullet's builder turns every
// leaf's quantized box back into floats (three divisions a corner) each time
// it looks at the leaf, several times at every level of the tree; this one
// works each leaf's centre and merged box out once and carries them along as
// the leaves are sorted. A Winter ground builds ~240 such trees at start-up.
// Private to bl_physics.
#include <btBulletCollisionCommon.h>

#include <memory>

namespace bl::physics_detail {

/// Frees a tree made by buildMeshTree (Bullet's aligned allocation).
struct MeshTreeDeleter {
  void operator()(btOptimizedBvh* tree) const;
};
using MeshTree = std::unique_ptr<btOptimizedBvh, MeshTreeDeleter>;

/// The tree btBvhTriangleMeshShape would build for `mesh` within lo..hi (the
/// shape's local bounds), quantized. Hand it to the shape with
/// setOptimizedBvh; the shape does not own it.
MeshTree buildMeshTree(const btStridingMeshInterface& mesh, const btVector3& lo, const btVector3& hi);

}  // namespace bl::physics_detail
