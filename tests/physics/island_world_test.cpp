// The island world must step exactly as Bullet's own world does: a pile of boxes
// that touch and part (islands merge and split), a kinematic pusher, scenery,
// and objects added and taken out mid-run, compared bit for bit every step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/island_world.h"

namespace bl::test {
namespace {

/// A world of either kind, with the same objects added in the same order.
struct Scene {
  explicit Scene(bool islandWorld) {
    if (islandWorld)
      world = std::make_unique<physics_detail::IslandWorld>(&dispatcher, &broadphase, &solver, &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
  }
  ~Scene() {
    for (auto& b : bodies)
      if (b->isInWorld()) world->removeRigidBody(b.get());
    for (auto& o : statics)
      if (o->getBroadphaseHandle()) world->removeCollisionObject(o.get());
  }
  btRigidBody& addBody(btCollisionShape* shape, float mass, const btVector3& at, bool kinematic = false) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto body = std::make_unique<btRigidBody>(info);
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world->addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return *bodies.back();
  }
  void addStatic(btCollisionShape* shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world->addCollisionObject(o.get());
    statics.push_back(std::move(o));
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
};

bool sameBits(const btTransform& a, const btTransform& b) {
  btScalar fa[16], fb[16];
  a.getOpenGLMatrix(fa);
  b.getOpenGLMatrix(fb);
  return std::memcmp(fa, fb, sizeof fa) == 0;
}

bool sameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

TEST(IslandWorldTest, StepsBitForBitAsBulletsWorldWhileObjectsComeAndGo) {
  btBoxShape ground(btVector3(30, 0.5f, 30)), crate(btVector3(0.5f, 0.5f, 0.5f)),
      post(btVector3(0.3f, 2, 0.3f));
  btSphereShape ball(0.4f);
  Scene stock(false), ours(true);
  auto build = [&](Scene& s) {
    s.addStatic(&ground, btVector3(0, -0.5f, 0));
    for (int k = 0; k < 8; ++k) s.addStatic(&post, btVector3(-8.0f + 2.5f * k, 2, 3));
    // A loose pile: boxes and balls that land on each other.
    for (int k = 0; k < 12; ++k)
      s.addBody(k % 3 ? static_cast<btCollisionShape*>(&crate) : &ball, 2.0f + k,
                btVector3(0.3f * (k % 4), 1.0f + 1.1f * k, 0.2f * (k % 3)));
    s.addBody(&crate, 0.0f, btVector3(-6, 0.5f, 0), true);  // the pusher
  };
  build(stock);
  build(ours);

  const btScalar dt = 1.0f / 50.0f;
  for (int step = 0; step < 600; ++step) {
    for (Scene* s : {&stock, &ours}) {
      // The pusher sweeps through the pile and back.
      btRigidBody& pusher = *s->bodies.back();
      btTransform t = pusher.getWorldTransform();
      t.setOrigin(btVector3(-6.0f + 12.0f * std::sin(step * 0.01f), 0.5f, 0));
      pusher.setWorldTransform(t);
      if (step == 150) s->addBody(&crate, 5.0f, btVector3(0.2f, 8, 0.1f));  // dropped on the pile
      if (step == 250) s->world->removeRigidBody(s->bodies[3].get());       // one taken out
      if (step == 300) s->addStatic(&post, btVector3(1, 2, -1.5f));         // scenery appears
      if (step == 400) s->world->removeCollisionObject(s->statics[2].get());
      s->world->stepSimulation(dt, 0, dt);
    }
    ASSERT_EQ(stock.bodies.size(), ours.bodies.size());
    for (size_t i = 0; i < stock.bodies.size(); ++i) {
      const btRigidBody &a = *stock.bodies[i], &b = *ours.bodies[i];
      ASSERT_TRUE(sameBits(a.getWorldTransform(), b.getWorldTransform()))
          << "body " << i << " at step " << step;
      ASSERT_TRUE(sameBits(a.getLinearVelocity(), b.getLinearVelocity()))
          << "body " << i << " at step " << step;
      ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i << " at step " << step;
      ASSERT_EQ(a.getIslandTag(), b.getIslandTag()) << "body " << i << " at step " << step;
    }
  }
  // The pile must really have settled and been stirred for this to mean much.
  int resting = 0;
  for (auto& b : ours.bodies) resting += b->getWorldTransform().getOrigin().y() < 3.0f;
  EXPECT_GT(resting, 8);
}

}  // namespace
}  // namespace bl::test
