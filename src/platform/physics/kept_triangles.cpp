#include "kept_triangles.h"

namespace bl::physics_detail {

void prepareKeptTriangle(KeptTriangle& tri, const btQuantizedBvh* tree) {
  const btVector3 v10 = tri.v[1] - tri.v[0], v20 = tri.v[2] - tri.v[0];
  tri.normal = v10.cross(v20);
  tri.planeDistance = tri.v[0].dot(tri.normal);
  tri.edgeTolerance = tri.normal.length2();
  tri.edgeTolerance *= btScalar(-0.0001);
  tri.unitNormal = tri.normal;
  if (tri.normal.length2() > 0) tri.unitNormal.normalize();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const btVector3& p : tri.v) {
    lo.setMin(p);
    hi.setMax(p);
  }
  tri.lo = lo;
  tri.hi = hi;
  if (!tree) return;
  // The box the tree keeps for this triangle: its bounds, made at least 2 mm
  // thick on every axis, quantized outwards (as the tree was built).
  constexpr btScalar kMinSize = 0.002f, kHalfMinSize = 0.001f;
  for (int i = 0; i < 3; ++i)
    if (hi[i] - lo[i] < kMinSize) {
      hi[i] = hi[i] + kHalfMinSize;
      lo[i] = lo[i] - kHalfMinSize;
    }
  tree->quantizeWithClamp(tri.boundsMin, lo, 0);
  tree->quantizeWithClamp(tri.boundsMax, hi, 1);
}

const btQuantizedBvh* quantizedTree(const btCollisionShape* shape) {
  if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  auto* mesh = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape));
  btQuantizedBvh* tree = mesh->getOptimizedBvh();
  return tree && tree->isQuantized() ? tree : nullptr;
}

void TriangleCollector::processTriangle(btVector3* t, int partId, int triangleIndex) {
  KeptTriangle& tri = out.emplace_back();
  tri.v[0] = t[0];
  tri.v[1] = t[1];
  tri.v[2] = t[2];
  tri.partId = partId;
  tri.triangleIndex = triangleIndex;
  prepareKeptTriangle(tri, tree);
}

void KeptTriangles::gather(const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree, const btVector3& lo,
                           const btVector3& hi) {
  // The tree answers for quantized boxes: keep the one it answered for.
  tree.quantizeWithClamp(boxMin, lo, 0);
  tree.quantizeWithClamp(boxMax, hi, 1);
  triangles.clear();
  TriangleCollector collect(triangles, &tree);
  mesh.processAllTriangles(&collect, lo, hi);
}

}  // namespace bl::physics_detail
