#include "platform/physics/box_mesh_collision.h"

#include <cmath>

namespace bl::physics_detail {

namespace {

/// Bullet's triangle callback, entered only by triangles whose plane the box reaches.
class PlaneCutTriangleCallback : public btConvexTriangleCallback {
 public:
  using btConvexTriangleCallback::btConvexTriangleCallback;

  /// The box in the mesh's frame, and how near a plane must come to matter.
  void prepare(const btCollisionObjectWrapper* boxWrap, const btCollisionObjectWrapper* meshWrap,
               btScalar reach) {
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    btTransform inMesh = meshWrap->getWorldTransform().inverseTimes(boxWrap->getWorldTransform());
    center_ = inMesh.getOrigin();
    for (int i = 0; i < 3; ++i) axes_[i] = inMesh.getBasis().getColumn(i);
    half_ = box->getHalfExtentsWithMargin();
    reach_ = reach;
  }

  void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
    btVector3 n = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    btScalar len = n.length();
    if (len > btScalar(1e-12)) {
      // Signed distance of the box centre from the plane, and the box's reach
      // across it: clear of the plane on either side means clear of the triangle.
      btScalar d = (center_ - triangle[0]).dot(n) / len;
      btScalar r = (half_.x() * std::fabs(axes_[0].dot(n)) + half_.y() * std::fabs(axes_[1].dot(n)) +
                    half_.z() * std::fabs(axes_[2].dot(n))) / len;
      if (d - r > reach_ || d + r < -reach_) return;
    }
    btConvexTriangleCallback::processTriangle(triangle, partId, triangleIndex);
  }

 private:
  btVector3 center_, axes_[3], half_;
  btScalar reach_ = 0;
};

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
    btScalar triangleMargin = mesh->getMargin();
    resultOut->setPersistentManifold(callback_.m_manifoldPtr);
    callback_.setTimeStepAndCounters(triangleMargin, dispatchInfo, boxWrap, meshWrap, resultOut);
    callback_.m_manifoldPtr->setBodies(boxWrap->getCollisionObject(), meshWrap->getCollisionObject());
    // Anything nearer than this may become a contact point: keep a centimetre spare.
    btScalar reach = callback_.m_manifoldPtr->getContactBreakingThreshold() + triangleMargin +
                     resultOut->m_closestPointDistanceThreshold + btScalar(0.01);
    callback_.prepare(boxWrap, meshWrap, reach);
    mesh->processAllTriangles(&callback_, callback_.getAabbMin(), callback_.getAabbMax());
    resultOut->refreshContactPoints();
    callback_.clearWrapperData();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return btScalar(1.);  // the world's own sweeps handle fast bodies
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (callback_.m_manifoldPtr) manifolds.push_back(callback_.m_manifoldPtr);
  }

 private:
  PlaneCutTriangleCallback callback_;
  bool swapped_;
};

template <bool Swapped>
struct BoxMeshCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0Wrap,
                                                 const btCollisionObjectWrapper* body1Wrap) override {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxMeshAlgorithm));
    return new (mem) BoxMeshAlgorithm(ci, body0Wrap, body1Wrap, Swapped);
  }
};

}  // namespace

btDefaultCollisionConstructionInfo boxMeshCollisionInfo() {
  btDefaultCollisionConstructionInfo info;
  // The dispatcher's pool hands out blocks of the largest size it was told of.
  info.m_customCollisionAlgorithmMaxElementSize = int(sizeof(BoxMeshAlgorithm));
  return info;
}

void registerBoxMeshCollision(btCollisionDispatcher& dispatcher) {
  static BoxMeshCreateFunc<false> boxFirst;
  static BoxMeshCreateFunc<true> meshFirst;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &boxFirst);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &meshFirst);
}

}  // namespace bl::physics_detail
