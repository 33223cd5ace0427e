/*
 * Runs a Bullet dynamics world with an island manager that remembers which objects can merge
 * islands. Adding or removing an object marks its lists stale; the next step then runs Bullet's
 * full pass and lists the objects anew, and later steps walk only the lists. In each step
 * updateActivationState numbers the objects and joins them, and storeIslandActivationState writes
 * the result back, so the lists must not change between the two.
 */
#include "island_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

namespace bl::physics_detail {

namespace {

class BodyIslandManager : public btSimulationIslandManager {
 public:
  void objectsChanged() { stale_ = true; }

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    if (stale_) {
      btSimulationIslandManager::updateActivationState(world, dispatcher);
      return;
    }
    // Numbers the listed objects without gaps, as union-find elements: world slots 4, 9 and 12 get
    // tags 0, 1 and 2.
    int index = 0;
    for (auto [slot, object] : merging_) {
      object->setIslandTag(index++);
      object->setCompanionId(-1);
      object->setHitFraction(btScalar(1.));
    }
    // The solver may give a kinematic body a companion id; its marks are reset.
    for (btCollisionObject* object : kinematicBodies_) {
      object->setCompanionId(-1);
      object->setHitFraction(btScalar(1.));
    }
    // Comes after the count and before the unions: each object starts as an island of its own, and
    // findUnions joins them by the tags just set.
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* world) override {
    if (stale_) {
      btSimulationIslandManager::storeIslandActivationState(world);
      relist(world);
      return;
    }
    int index = 0;
    // Same order as in updateActivationState, so `index` names the same element again.
    for (auto [slot, object] : merging_) {
      object->setIslandTag(getUnionFind().find(index));
      // The joining is over, so the size field is free to carry the object's place in the world's
      // array, where Bullet's island building looks it up. It must be the slot, not the list
      // index.
      getUnionFind().getElement(index).m_sz = slot;
      object->setCompanionId(-1);
      ++index;
    }
    for (btCollisionObject* object : kinematicBodies_) {
      object->setIslandTag(-1);
      object->setCompanionId(-2);
    }
  }

 private:
  /// The objects that merge islands, with their places in the world's array,
  /// and the kinematic bodies.
  void relist(btCollisionWorld* world) {
    merging_.clear();
    kinematicBodies_.clear();
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* object = objects[i];
      // Static and kinematic objects that are not rigid bodies, such as plain scenery, go in
      // neither list and keep the marks of the full pass.
      if (!object->isStaticOrKinematicObject())
        merging_.emplace_back(i, object);
      else if (btRigidBody::upcast(object))
        kinematicBodies_.push_back(object);
    }
    stale_ = false;
  }

  // Starts true, so the first step makes the lists.
  bool stale_ = true;
  // Slots and pointers hold only until the world's array changes.
  std::vector<std::pair<int, btCollisionObject*>> merging_;
  std::vector<btCollisionObject*> kinematicBodies_;
};

}  // namespace

IslandWorld::IslandWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // Allocated as the world's own manager is, so the world's destructor frees it.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* mem = btAlignedAlloc(sizeof(BodyIslandManager), 16);
  // The world's destructor destroys it through the base class's virtual destructor.
  m_islandManager = new (mem) BodyIslandManager();
  m_ownsIslandManager = true;
}

void IslandWorld::objectsChanged() { static_cast<BodyIslandManager*>(m_islandManager)->objectsChanged(); }

void IslandWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  objectsChanged();
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void IslandWorld::removeCollisionObject(btCollisionObject* object) {
  objectsChanged();
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void IslandWorld::addRigidBody(btRigidBody* body) {
  objectsChanged();
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void IslandWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  objectsChanged();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

// Needed beside removeCollisionObject, because Bullet's removeRigidBody takes the body out without
// calling that override.
void IslandWorld::removeRigidBody(btRigidBody* body) {
  objectsChanged();
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

}  // namespace bl::physics_detail
