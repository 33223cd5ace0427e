#include "mesh_tree.h"

#include <new>
#include <utility>
#include <vector>

namespace bl::physics_detail {

namespace {

/// Bullet's optimized tree with a builder that keeps what it works out per leaf.
class FastTree : public btOptimizedBvh {
 public:
  void build(const btStridingMeshInterface& mesh, const btVector3& lo, const btVector3& hi) {
    m_useQuantization = true;
    setQuantizationValues(lo, hi);
    LeafMaker maker(*this);
    mesh.InternalProcessAllTriangles(&maker, m_bvhAabbMin, m_bvhAabbMax);
    const int count = m_quantizedLeafNodes.size();
    m_quantizedContiguousNodes.resize(2 * count);
    leaves_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
      const btQuantizedBvhNode& node = m_quantizedLeafNodes[i];
      const btVector3 min = unQuantize(node.m_quantizedAabbMin), max = unQuantize(node.m_quantizedAabbMax);
      Leaf& leaf = leaves_[size_t(i)];
      leaf.center = btScalar(0.5) * (max + min);
      quantize(leaf.mergeMin, min, 0);
      quantize(leaf.mergeMax, max, 1);
    }
    m_curNodeIndex = 0;
    if (count > 0) buildTree(0, count);
    // A tree smaller than one subtree still gets a header for its root.
    if (!m_SubtreeHeaders.size()) {
      btBvhSubtreeInfo& subtree = m_SubtreeHeaders.expand();
      subtree.setAabbFromQuantizeNode(m_quantizedContiguousNodes[0]);
      subtree.m_rootNodeIndex = 0;
      subtree.m_subtreeSize = m_quantizedContiguousNodes[0].isLeafNode()
                                  ? 1
                                  : m_quantizedContiguousNodes[0].getEscapeIndex();
    }
    m_subtreeHeaderCount = m_SubtreeHeaders.size();
    m_quantizedLeafNodes.clear();
    m_leafNodes.clear();
    leaves_.clear();
  }

 private:
  /// What the builder reads of a leaf: its box's centre, and the box quantized
  /// again as an internal node takes it in.
  struct Leaf {
    btVector3 center;
    unsigned short mergeMin[3], mergeMax[3];
  };

  /// A leaf per triangle: its bounds, at least 2 mm on every axis, quantized.
  struct LeafMaker : btInternalTriangleIndexCallback {
    explicit LeafMaker(FastTree& tree) : tree(tree) {}
    FastTree& tree;
    void internalProcessTriangleIndex(btVector3* triangle, int partId, int triangleIndex) override {
      btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
          hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
      for (int k = 0; k < 3; ++k) {
        lo.setMin(triangle[k]);
        hi.setMax(triangle[k]);
      }
      constexpr btScalar kMinSize = btScalar(0.002), kHalfMinSize = btScalar(0.001);
      for (int a = 0; a < 3; ++a)
        if (hi[a] - lo[a] < kMinSize) {
          hi[a] = hi[a] + kHalfMinSize;
          lo[a] = lo[a] - kHalfMinSize;
        }
      btQuantizedBvhNode node;
      tree.quantize(node.m_quantizedAabbMin, lo, 0);
      tree.quantize(node.m_quantizedAabbMax, hi, 1);
      node.m_escapeIndexOrTriangleIndex = (partId << (31 - MAX_NUM_PARTS_IN_BITS)) | triangleIndex;
      tree.m_quantizedLeafNodes.push_back(node);
    }
  };

  void swapLeaves(int a, int b) {
    swapLeafNodes(a, b);
    std::swap(leaves_[size_t(a)], leaves_[size_t(b)]);
  }

  /// The mean of the leaves' centres in [start, end), summed in order.
  btVector3 meanCenter(int start, int end) const {
    btVector3 means(btScalar(0.), btScalar(0.), btScalar(0.));
    for (int i = start; i < end; ++i) means += leaves_[size_t(i)].center;
    means *= (btScalar(1.) / btScalar(end - start));
    return means;
  }

  /// The axis along which the centres vary most.
  int splittingAxis(int start, int end, const btVector3& means) const {
    btVector3 variance(btScalar(0.), btScalar(0.), btScalar(0.));
    for (int i = start; i < end; ++i) {
      btVector3 diff2 = leaves_[size_t(i)].center - means;
      diff2 = diff2 * diff2;
      variance += diff2;
    }
    variance *= (btScalar(1.) / (btScalar(end - start) - 1));
    return variance.maxAxis();
  }

  /// Leaves past the mean on `axis` first; the split falls back to the middle
  /// when it would leave a side with under a third of the leaves.
  int sortAndSplit(int start, int end, int axis, btScalar splitValue) {
    int split = start;
    for (int i = start; i < end; ++i)
      if (leaves_[size_t(i)].center[axis] > splitValue) swapLeaves(i, split++);
    const int count = end - start, third = count / 3;
    if (split <= start + third || split >= end - 1 - third) split = start + (count >> 1);
    return split;
  }

  void buildTree(int start, int end) {
    const int count = end - start;
    const int first = m_curNodeIndex;
    if (count == 1) {
      assignInternalNodeFromLeafNode(m_curNodeIndex, start);
      ++m_curNodeIndex;
      return;
    }
    const btVector3 means = meanCenter(start, end);
    const int axis = splittingAxis(start, end, means);
    const int split = sortAndSplit(start, end, axis, means[axis]);
    // Start from the tree's far corners and take in every leaf's box.
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[m_curNodeIndex];
    quantize(node.m_quantizedAabbMin, m_bvhAabbMax, 0);
    quantize(node.m_quantizedAabbMax, m_bvhAabbMin, 1);
    for (int i = start; i < end; ++i) {
      const Leaf& leaf = leaves_[size_t(i)];
      for (int a = 0; a < 3; ++a) {
        if (node.m_quantizedAabbMin[a] > leaf.mergeMin[a]) node.m_quantizedAabbMin[a] = leaf.mergeMin[a];
        if (node.m_quantizedAabbMax[a] < leaf.mergeMax[a]) node.m_quantizedAabbMax[a] = leaf.mergeMax[a];
      }
    }
    ++m_curNodeIndex;
    const int left = m_curNodeIndex;
    buildTree(start, split);
    const int right = m_curNodeIndex;
    buildTree(split, end);
    const int escape = m_curNodeIndex - first;
    if (escape * int(sizeof(btQuantizedBvhNode)) > MAX_SUBTREE_SIZE_IN_BYTES) updateSubtreeHeaders(left, right);
    m_quantizedContiguousNodes[first].m_escapeIndexOrTriangleIndex = -escape;
  }

  std::vector<Leaf> leaves_;
};

}  // namespace

void MeshTreeDeleter::operator()(btOptimizedBvh* tree) const {
  tree->~btOptimizedBvh();
  btAlignedFree(tree);
}

MeshTree buildMeshTree(const btStridingMeshInterface& mesh, const btVector3& lo, const btVector3& hi) {
  void* memory = btAlignedAlloc(sizeof(FastTree), 16);
  auto* tree = new (memory) FastTree();
  tree->build(mesh, lo, hi);
  return MeshTree(tree);
}

}  // namespace bl::physics_detail
