// Our mesh tree builder must make Bullet's tree node for node: the same nodes,
// boxes, escape indices, subtree headers and quantization, for meshes of every
// shape the game makes (grids, slivers, degenerate triangles, several parts,
// a single triangle, trees big enough to need subtree headers).
// Node for node holds where our builder is compiled as Debian compiled Bullet,
// with GCC's default contraction of multiplies and adds: on amd64 (whose
// baseline has no fused multiply-add) and on arm64 (fused) alike. An arm64
// build with -ffp-contract=off rounds the boxes apart from Bullet's.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/mesh_tree.h"

namespace bl::test {
namespace {

struct MeshCase {
  std::string name;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  int parts = 1;
};

MeshCase grid(const std::string& name, int n, float cell, float bump) {
  MeshCase m{name, {}, {}, 1};
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      m.vertices.insert(m.vertices.end(), {x * cell, bump * std::sin(0.7f * x) * std::cos(0.3f * z), z * cell});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
  return m;
}

MeshCase soup(const std::string& name, int triangles, unsigned seed) {
  MeshCase m{name, {}, {}, 1};
  unsigned state = seed;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  };
  for (int t = 0; t < triangles; ++t) {
    const float cx = next() * 200.0f - 100.0f, cy = next() * 10.0f, cz = next() * 200.0f - 100.0f;
    for (int k = 0; k < 3; ++k) {
      m.vertices.insert(m.vertices.end(), {cx + next() * 4.0f, cy + next() * 0.5f, cz + next() * 4.0f});
      m.indices.push_back(3 * t + k);
    }
  }
  return m;
}

/// The tree's nodes as text: every field of every node in use, and the headers.
std::string describe(btOptimizedBvh& tree) {
  std::string out;
  QuantizedNodeArray& nodes = tree.getQuantizedNodeArray();
  const int used = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
  for (int i = 0; i < used; ++i) {
    const btQuantizedBvhNode& n = nodes[i];
    char line[128];
    std::snprintf(line, sizeof line, "%d: %u %u %u / %u %u %u : %d\n", i, n.m_quantizedAabbMin[0],
                  n.m_quantizedAabbMin[1], n.m_quantizedAabbMin[2], n.m_quantizedAabbMax[0],
                  n.m_quantizedAabbMax[1], n.m_quantizedAabbMax[2], n.m_escapeIndexOrTriangleIndex);
    out += line;
  }
  BvhSubtreeInfoArray& headers = tree.getSubtreeInfoArray();
  for (int i = 0; i < headers.size(); ++i) {
    const btBvhSubtreeInfo& h = headers[i];
    out += "header " + std::to_string(h.m_rootNodeIndex) + " " + std::to_string(h.m_subtreeSize) + " " +
           std::to_string(h.m_quantizedAabbMin[0]) + " " + std::to_string(h.m_quantizedAabbMax[2]) + "\n";
  }
  // The quantization, through the tree's own mapping of a few points.
  for (btVector3 p : {btVector3(0, 0, 0), btVector3(3.3f, 1.1f, -7.7f), btVector3(-50, 2, 50)}) {
    unsigned short q[3];
    tree.quantizeWithClamp(q, p, 1);
    const btVector3 back = tree.unQuantize(q);
    char line[128];
    std::snprintf(line, sizeof line, "q %u %u %u -> %a %a %a\n", q[0], q[1], q[2], back.x(), back.y(),
                  back.z());
    out += line;
  }
  return out;
}

TEST(MeshTreeTest, BuildsBulletsTreeNodeForNode) {
  std::vector<MeshCase> cases = {
      grid("small grid", 4, 2.0f, 0.3f),
      grid("tile-sized grid", 6, 10.0f, 1.0f),  // ~70 triangles, as a track tile
      grid("grid needing subtree headers", 40, 1.0f, 0.2f),
      grid("flat grid (thin boxes)", 12, 3.0f, 0.0f),  // every box grown to 2 mm
      soup("random soup", 500, 7u),
      soup("one triangle", 1, 3u),
      soup("two triangles", 2, 5u),
  };
  // Degenerate triangles: repeated and collinear corners.
  MeshCase degenerate = grid("with degenerate triangles", 5, 1.0f, 0.1f);
  degenerate.indices.insert(degenerate.indices.end(), {0, 0, 0, 1, 2, 3, 4, 4, 7});
  cases.push_back(degenerate);
  MeshCase twoParts = soup("in two parts", 300, 11u);
  twoParts.parts = 2;
  cases.push_back(twoParts);

  for (MeshCase& m : cases) {
    SCOPED_TRACE(m.name);
    btTriangleIndexVertexArray data;
    const int triangles = int(m.indices.size() / 3), first = m.parts == 2 ? triangles / 2 : triangles;
    for (auto [start, count] : {std::pair{0, first}, std::pair{first, triangles - first}}) {
      if (count == 0) continue;
      btIndexedMesh part;
      part.m_numTriangles = count;
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data() + 3 * start);
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = int(m.vertices.size() / 3);
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
      part.m_vertexStride = 3 * sizeof(btScalar);
      data.addIndexedMesh(part, PHY_INTEGER);
    }
    btBvhTriangleMeshShape bullets(&data, true);  // Bullet builds its own tree
    physics_detail::MeshTree ours = physics_detail::buildMeshTree(data, bullets.getLocalAabbMin(),
                                                                  bullets.getLocalAabbMax());
    EXPECT_EQ(describe(*bullets.getOptimizedBvh()), describe(*ours));
  }
}

}  // namespace
}  // namespace bl::test
