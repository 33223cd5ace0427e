#pragma once
// A dynamics world whose island pass visits only the objects that can join an
// island. Bullet's own pass walks every collision object twice a step to give
// static scenery the same marks again; a track holds hundreds of pieces and
// moves a handful of bodies. The marks of static and kinematic objects cannot
// change between passes (the solver treats their companion ids of -1 and -2
// alike), so they are set by a full pass whenever objects come or go and left
// alone otherwise: islands, their order and the step's results are Bullet's,
// bit for bit. Collision flags must change only while an object is out of the
// world, which is how bodies are rebuilt anyway. Private to bl_physics.
#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

namespace bl::physics_detail {

struct IslandWorld : btDiscreteDynamicsWorld {
  IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);

  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  void objectsChanged();
};

}  // namespace bl::physics_detail
