#include "platform/physics/scenery_collision.h"

#include "platform/physics/kept_triangles.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bl::physics_detail {

namespace {

// Steps of the box's travel that its kept triangles cover ahead, and how far
// round (m) they reach beyond that (measured best over a race).
constexpr btScalar kKeptLookaheadSteps = 20;
constexpr btScalar kKeptMargin = 0.1f;

/// The box in a mesh's frame, and how near a triangle's plane must come to
/// matter: a box clear of the plane on either side is clear of the triangle.
class PlaneCut {
 public:
  PlaneCut(const btBoxShape& box, const btTransform& inMesh, btScalar reach)
      : center_(inMesh.getOrigin()), half_(box.getHalfExtentsWithMargin()), reach_(reach) {
    for (int i = 0; i < 3; ++i) axes_[i] = inMesh.getBasis().getColumn(i);
  }

  /// Whether the box comes within reach of the plane through `corner` with unit
  /// normal `n`; a degenerate triangle (zero normal) always does.
  bool reaches(const btVector3& corner, const btVector3& n) const {
    const btScalar d = (center_ - corner).dot(n);
    const btScalar r = half_.x() * std::fabs(axes_[0].dot(n)) + half_.y() * std::fabs(axes_[1].dot(n)) +
                       half_.z() * std::fabs(axes_[2].dot(n));
    return !(d - r > reach_ || d + r < -reach_);
  }

 private:
  btVector3 center_, axes_[3], half_;
  btScalar reach_;
};

/// Bullet's triangle callback, entered only by triangles whose plane the box
/// reaches: for meshes without a quantized tree, which are asked every call.
class PlaneCutTriangleCallback : public btConvexTriangleCallback {
 public:
  using btConvexTriangleCallback::btConvexTriangleCallback;

  void setCut(const PlaneCut& cut) { cut_ = &cut; }

  void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
    btVector3 n = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    const btScalar len = n.length();
    if (len > btScalar(1e-12) && !cut_->reaches(triangle[0], n / len)) return;
    btConvexTriangleCallback::processTriangle(triangle, partId, triangleIndex);
  }

 private:
  const PlaneCut* cut_ = nullptr;
};

/// A box against a static track mesh, as Bullet's convex/concave pair does it,
/// contact for contact. The mesh's triangles near the box are kept across calls
/// (the pair lives while their bounds meet), so most calls walk no tree, and a
/// triangle's plane is tested before Bullet's own per-triangle work.
ATTRIBUTE_ALIGNED16(class) BoxMeshAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

  BoxMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                   const btCollisionObjectWrapper* body1Wrap, bool swapped)
      : btActivatingCollisionAlgorithm(ci, body0Wrap, body1Wrap),
        callback_(ci.m_dispatcher1, body0Wrap, body1Wrap, swapped),
        swapped_(swapped) {}

  void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* meshWrap = swapped_ ? body0Wrap : body1Wrap;
    const auto* mesh = static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btScalar triangleMargin = mesh->getMargin();
    btPersistentManifold* manifold = callback_.m_manifoldPtr;
    resultOut->setPersistentManifold(manifold);
    manifold->setBodies(boxWrap->getCollisionObject(), meshWrap->getCollisionObject());
    // The box in the mesh's frame and its bounds there, as the triangle callback
    // works them out.
    const btTransform inMesh = meshWrap->getWorldTransform().inverse() * boxWrap->getWorldTransform();
    // Anything nearer than this may become a contact point: keep a centimetre spare.
    const btScalar reach = manifold->getContactBreakingThreshold() + triangleMargin +
                           resultOut->m_closestPointDistanceThreshold + btScalar(0.01);
    const PlaneCut cut(*box, inMesh, reach);
    const btQuantizedBvh* tree = quantizedTree(mesh);
    if (!tree) {
      callback_.setTimeStepAndCounters(triangleMargin, dispatchInfo, boxWrap, meshWrap, resultOut);
      callback_.setCut(cut);
      mesh->processAllTriangles(&callback_, callback_.getAabbMin(), callback_.getAabbMax());
      resultOut->refreshContactPoints();
      callback_.clearWrapperData();
      return;
    }
    btVector3 lo, hi;
    box->getAabb(inMesh, lo, hi);
    const btScalar extra = triangleMargin + resultOut->m_closestPointDistanceThreshold;
    lo -= btVector3(extra, extra, extra);
    hi += btVector3(extra, extra, extra);
    // The tree would report the triangles whose quantized boxes meet this one's.
    unsigned short qMin[3], qMax[3];
    tree->quantizeWithClamp(qMin, lo, 0);
    tree->quantizeWithClamp(qMax, hi, 1);
    if (!kept_.answers(*tree, qMin, qMax))
      keep(*static_cast<const btBvhTriangleMeshShape*>(mesh), *tree, boxWrap, meshWrap, dispatchInfo, lo, hi);
    bool entered = false;
    for (const KeptTriangle* kept : kept_.triangles) {
      const KeptTriangle& tri = *kept;
      if (!quantizedOverlap(qMin, qMax, tri.boundsMin, tri.boundsMax) || !cut.reaches(tri.v[0], tri.unitNormal))
        continue;
      if (!entered) {
        callback_.setTimeStepAndCounters(triangleMargin, dispatchInfo, boxWrap, meshWrap, resultOut);
        entered = true;
      }
      btVector3 corners[3] = {tri.v[0], tri.v[1], tri.v[2]};
      callback_.btConvexTriangleCallback::processTriangle(corners, tri.partId, tri.triangleIndex);
    }
    resultOut->refreshContactPoints();
    if (entered) callback_.clearWrapperData();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1.);  // the world's own sweeps handle fast bodies
  }

  void getAllContactManifolds(btManifoldArray & manifolds) override {
    if (callback_.m_manifoldPtr) manifolds.push_back(callback_.m_manifoldPtr);
  }

 private:
  /// Gathers the triangles round the box's bounds lo..hi (mesh frame) and where
  /// its body's motion takes them in the next steps.
  void keep(const btBvhTriangleMeshShape& mesh, const btQuantizedBvh& tree,
            const btCollisionObjectWrapper* boxWrap, const btCollisionObjectWrapper* meshWrap,
            const btDispatcherInfo& dispatchInfo, btVector3 lo, btVector3 hi) {
    if (const btRigidBody* body = btRigidBody::upcast(boxWrap->getCollisionObject())) {
      const btVector3 travel = (body->getLinearVelocity() * (dispatchInfo.m_timeStep * kKeptLookaheadSteps)) *
                               meshWrap->getWorldTransform().getBasis();
      lo.setMin(lo + travel);
      hi.setMax(hi + travel);
    }
    const btVector3 margin(kKeptMargin, kKeptMargin, kKeptMargin);
    kept_.gather(mesh, tree, lo - margin, hi + margin);
  }

  PlaneCutTriangleCallback callback_;
  bool swapped_;
  KeptTriangles kept_;
};

/// A car (compound) against a track mesh: Bullet's compound pair, step for step,
/// but with the mesh's bounds and each child's pose and bounds worked out once a
/// call instead of up to three times.
class CompoundSceneryAlgorithm : public btCompoundCollisionAlgorithm {
 public:
  using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

 private:
  struct Child {
    bool known = false;
    btTransform world = btTransform::getIdentity();
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // bounds at `world`
  };
  /// The other side's bounds; scenery rests, so they are worked out again
  /// only when its pose or shape changed.
  struct OtherBounds {
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    void refresh(const btCollisionObjectWrapper& other) {
      const btTransform& now = other.getWorldTransform();
      if (shape == other.getCollisionShape() && std::memcmp(&pose, &now, sizeof pose) == 0) return;
      shape = other.getCollisionShape();
      pose = now;
      shape->getAabb(pose, lo, hi);
    }
  };
  struct Leaf;
  btNodeStack stack_;
  btManifoldArray manifolds_;
  btAlignedObjectArray<Child> children_;
  OtherBounds other_;
};

struct CompoundSceneryAlgorithm::Leaf : btDbvt::ICollide {
  CompoundSceneryAlgorithm& algo;
  const btCollisionObjectWrapper* compoundWrap;
  const btCollisionObjectWrapper* otherWrap;
  const btDispatcherInfo& dispatchInfo;
  btManifoldResult* resultOut;
  btVector3 otherLo, otherHi;

  Leaf(CompoundSceneryAlgorithm& a, const btCollisionObjectWrapper* c, const btCollisionObjectWrapper* o,
       const btDispatcherInfo& info, btManifoldResult* out)
      : algo(a), compoundWrap(c), otherWrap(o), dispatchInfo(info), resultOut(out) {
    a.other_.refresh(*o);
    otherLo = a.other_.lo;
    otherHi = a.other_.hi;
  }

  Child& child(int index, const btCollisionShape* shape) {
    Child& c = algo.children_[index];
    if (!c.known) {
      const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
      c.world = compoundWrap->getWorldTransform() * compound->getChildTransform(index);
      shape->getAabb(c.world, c.lo, c.hi);
      c.known = true;
    }
    return c;
  }

  void Process(const btDbvtNode* leaf) override {
    int index = leaf->dataAsInt;
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    processChild(compound->getChildShape(index), index);
  }

  void processChild(const btCollisionShape* childShape, int index) {
    if (gCompoundChildShapePairCallback &&
        !gCompoundChildShapePairCallback(otherWrap->getCollisionShape(), childShape))
      return;
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const btTransform& childTrans = compound->getChildTransform(index);
    Child& c = child(index, childShape);
    const btScalar grow = resultOut->m_closestPointDistanceThreshold;
    const btVector3 extend(grow, grow, grow);
    if (!TestAabbAgainstAabb2(c.lo - extend, c.hi + extend, otherLo, otherHi)) return;
    btTransform preTransform = childTrans;
    if (compoundWrap->m_preTransform) preTransform = preTransform * (*compoundWrap->m_preTransform);
    btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(), c.world,
                                       preTransform, -1, index);
    btCollisionAlgorithm* childAlgo = nullptr;
    bool allocated = false;
    if (resultOut->m_closestPointDistanceThreshold > 0) {
      childAlgo = algo.m_dispatcher->findAlgorithm(&childWrap, otherWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
      allocated = true;
    } else {
      if (!algo.m_childCollisionAlgorithms[index])
        algo.m_childCollisionAlgorithms[index] = algo.m_dispatcher->findAlgorithm(
            &childWrap, otherWrap, algo.m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
      childAlgo = algo.m_childCollisionAlgorithms[index];
    }
    const btCollisionObjectWrapper* saved = nullptr;
    const bool compoundFirst = resultOut->getBody0Internal() == compoundWrap->getCollisionObject();
    if (compoundFirst) {
      saved = resultOut->getBody0Wrap();
      resultOut->setBody0Wrap(&childWrap);
      resultOut->setShapeIdentifiersA(-1, index);
    } else {
      saved = resultOut->getBody1Wrap();
      resultOut->setBody1Wrap(&childWrap);
      resultOut->setShapeIdentifiersB(-1, index);
    }
    childAlgo->processCollision(&childWrap, otherWrap, dispatchInfo, resultOut);
    if (compoundFirst)
      resultOut->setBody0Wrap(saved);
    else
      resultOut->setBody1Wrap(saved);
    if (allocated) {
      childAlgo->~btCollisionAlgorithm();
      algo.m_dispatcher->freeCollisionAlgorithm(childAlgo);
    }
  }
};

void CompoundSceneryAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap,
                                                const btCollisionObjectWrapper* body1Wrap,
                                                const btDispatcherInfo& dispatchInfo,
                                                btManifoldResult* resultOut) {
  const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1Wrap : body0Wrap;
  const btCollisionObjectWrapper* otherWrap = m_isSwapped ? body0Wrap : body1Wrap;
  const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
  // The compound may have changed: the child pairs must match its children.
  if (compound->getUpdateRevision() != m_compoundShapeRevision) {
    removeChildAlgorithms();
    preallocateChildAlgorithms(body0Wrap, body1Wrap);
    m_compoundShapeRevision = compound->getUpdateRevision();
  }
  const int numChildren = m_childCollisionAlgorithms.size();
  if (numChildren == 0) return;
  children_.resize(numChildren);
  for (int i = 0; i < numChildren; ++i) children_[i].known = false;

  // Contact points of every child pair follow the bodies first.
  manifolds_.resize(0);
  for (int i = 0; i < numChildren; ++i) {
    if (!m_childCollisionAlgorithms[i]) continue;
    m_childCollisionAlgorithms[i]->getAllContactManifolds(manifolds_);
    for (int m = 0; m < manifolds_.size(); ++m)
      if (manifolds_[m]->getNumContacts()) {
        resultOut->setPersistentManifold(manifolds_[m]);
        resultOut->refreshContactPoints();
        resultOut->setPersistentManifold(nullptr);
      }
    manifolds_.resize(0);
  }

  Leaf leaf(*this, compoundWrap, otherWrap, dispatchInfo, resultOut);
  if (const btDbvt* tree = compound->getDynamicAabbTree()) {
    btTransform otherInCompound = compoundWrap->getWorldTransform().inverse() * otherWrap->getWorldTransform();
    btVector3 lo, hi;
    otherWrap->getCollisionShape()->getAabb(otherInCompound, lo, hi);
    const btScalar grow = resultOut->m_closestPointDistanceThreshold;
    lo -= btVector3(grow, grow, grow);
    hi += btVector3(grow, grow, grow);
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(lo, hi);
    tree->collideTVNoStackAlloc(tree->m_root, bounds, stack_, leaf);
  } else {
    for (int i = 0; i < numChildren; ++i) leaf.processChild(compound->getChildShape(i), i);
  }

  // Child pairs whose bounds no longer meet the mesh's go.
  for (int i = 0; i < numChildren; ++i) {
    if (!m_childCollisionAlgorithms[i]) continue;
    const Child& c = leaf.child(i, compound->getChildShape(i));
    if (!TestAabbAgainstAabb2(c.lo, c.hi, leaf.otherLo, leaf.otherHi)) {
      m_childCollisionAlgorithms[i]->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(m_childCollisionAlgorithms[i]);
      m_childCollisionAlgorithms[i] = nullptr;
    }
  }
}

/// Makes an Algorithm for a pair, the shapes in the registered order or swapped.
template <class Algorithm, bool Swapped>
struct CreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0Wrap,
                                                 const btCollisionObjectWrapper* body1Wrap) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
    return new (mem) Algorithm(ci, body0Wrap, body1Wrap, Swapped);
  }
};

}  // namespace

btDefaultCollisionConstructionInfo sceneryCollisionInfo() {
  btDefaultCollisionConstructionInfo info;
  // The dispatcher's pool hands out blocks of the largest size it was told of.
  info.m_customCollisionAlgorithmMaxElementSize = int(
      std::max(sizeof(BoxMeshAlgorithm), sizeof(CompoundSceneryAlgorithm)));
  // Bullet fills 4,096 of each up front (some 4 MB written at start-up); a race
  // peaks under 60 pairs. Past the pool, Bullet takes blocks from the heap.
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

void registerSceneryCollision(btCollisionDispatcher& dispatcher) {
  static CreateFunc<BoxMeshAlgorithm, false> boxFirst;
  static CreateFunc<BoxMeshAlgorithm, true> meshFirst;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &boxFirst);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &meshFirst);
  static CreateFunc<CompoundSceneryAlgorithm, false> compoundFirst;
  static CreateFunc<CompoundSceneryAlgorithm, true> compoundSecond;
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE,
                                         &compoundFirst);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                         &compoundSecond);
  // Scenery boxes (tree trunks, pillars) and trigger boxes take the same path.
  dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &compoundFirst);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &compoundSecond);
}

}  // namespace bl::physics_detail
