#include "kept_triangles.h"

#include "physics_internal.h"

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

namespace {

/// Copies each triangle the mesh reports into its slot of the table.
struct TableFiller : btTriangleCallback {
  TableFiller(MeshTriangles& table, const btQuantizedBvh& tree) : table(table), tree(tree) {}
  MeshTriangles& table;
  const btQuantizedBvh& tree;
  void processTriangle(btVector3* t, int partId, int triangleIndex) override {
    KeptTriangle& tri = table.all[table.partStart[size_t(partId)] + size_t(triangleIndex)];
    tri.v[0] = t[0];
    tri.v[1] = t[1];
    tri.v[2] = t[2];
    tri.partId = partId;
    tri.triangleIndex = triangleIndex;
    prepareKeptTriangle(tri, &tree);
  }
};

/// The tree's answer for a box, as pointers into the table, in tree order.
struct TableQuery : btNodeOverlapCallback {
  TableQuery(const MeshTriangles& table, std::vector<const KeptTriangle*>& out) : table(table), out(out) {}
  const MeshTriangles& table;
  std::vector<const KeptTriangle*>& out;
  void processNode(int subPart, int triangleIndex) override {
    out.push_back(&table.at(subPart, triangleIndex));
  }
};

}  // namespace

std::shared_ptr<const MeshTriangles> MeshTriangles::of(const btBvhTriangleMeshShape& mesh,
                                                       const btQuantizedBvh& tree) {
  auto table = std::make_shared<MeshTriangles>();
  table->tree = &tree;
  const btStridingMeshInterface& data = *mesh.getMeshInterface();
  size_t count = 0;
  for (int part = 0; part < data.getNumSubParts(); ++part) {
    const unsigned char *vertices = nullptr, *indices = nullptr;
    int numVerts = 0, vertStride = 0, indexStride = 0, numFaces = 0;
    PHY_ScalarType type, indexType;
    data.getLockedReadOnlyVertexIndexBase(&vertices, numVerts, type, vertStride, &indices, indexStride,
                                          numFaces, indexType, part);
    data.unLockReadOnlyVertexBase(part);
    table->partStart.push_back(count);
    count += size_t(numFaces);
  }
  table->all.resize(count);
  // The mesh hands out its triangles as every query does: scaled, in its frame.
  TableFiller fill(*table, tree);
  mesh.processAllTriangles(&fill, btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                           btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
  return table;
}

std::shared_ptr<const MeshTriangles> trianglesOf(const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree,
                                                 const std::shared_ptr<const MeshTriangles>& known) {
  auto* owner = static_cast<ColliderState*>(mesh.getUserPointer());
  if (owner && owner->shape.get() == &mesh) {
    // A rebuilt shape drops its table (buildShape): this one is the shape's own.
    if (!owner->meshTriangles) owner->meshTriangles = MeshTriangles::of(mesh, tree);
    return owner->meshTriangles;
  }
  if (known && known->tree == &tree) return known;
  return MeshTriangles::of(mesh, tree);
}

void KeptTriangles::gather(const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree, const btVector3& lo,
                           const btVector3& hi) {
  table = trianglesOf(mesh, tree, table);
  // The tree answers for quantized boxes: keep the one it answered for.
  tree.quantizeWithClamp(boxMin, lo, 0);
  tree.quantizeWithClamp(boxMax, hi, 1);
  triangles.clear();
  TableQuery query(*table, triangles);
  tree.reportAabbOverlappingNodex(&query, lo, hi);
}

}  // namespace bl::physics_detail
