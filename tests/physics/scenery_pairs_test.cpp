// Our box/mesh and compound/scenery pairs must give what Bullet's own pairs give,
// contact for contact and bit for bit: the same scene is run through a world
// with Bullet's stock pairs and one with ours, and every manifold is compared
// after every step of a drive that scrapes, dips, turns, jumps away and comes
// back (so kept triangles go stale and are gathered again).
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/scenery_collision.h"

namespace bl::test {
namespace {

/// A bumpy 40 x 40 m patch of 1 m squares, centred on the origin of its frame;
/// its triangles in one part of the mesh or split between two.
struct Patch {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> data;
  std::unique_ptr<btBvhTriangleMeshShape> shape;

  Patch(float phase, bool twoParts) {
    const int n = 40;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) {
        const float h = 0.3f * std::sin(0.7f * x + phase) * std::cos(0.5f * z);
        vertices.insert(vertices.end(), {float(x) - 20.0f, h, float(z) - 20.0f});
      }
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    data = std::make_unique<btTriangleIndexVertexArray>();
    const int triangles = int(indices.size() / 3), first = twoParts ? triangles / 3 : triangles;
    for (auto [start, count] : {std::pair{0, first}, std::pair{first, triangles - first}}) {
      if (count == 0) continue;
      btIndexedMesh part;
      part.m_numTriangles = count;
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data() + 3 * start);
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = int(vertices.size() / 3);
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
      part.m_vertexStride = 3 * sizeof(btScalar);
      data->addIndexedMesh(part, PHY_INTEGER);
    }
    shape = std::make_unique<btBvhTriangleMeshShape>(data.get(), true);
  }
};

/// One collision world over shared shapes: stock pairs or ours.
struct PairWorld {
  explicit PairWorld(bool ours)
      : config(ours ? physics_detail::sceneryCollisionInfo() : btDefaultCollisionConstructionInfo()) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    if (ours) physics_detail::registerSceneryCollision(*dispatcher);
    world = std::make_unique<btCollisionWorld>(dispatcher.get(), &broadphase, &config);
  }
  ~PairWorld() {
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }
  btCollisionObject& add(btCollisionShape* shape, const btTransform& pose, bool moving) {
    std::unique_ptr<btCollisionObject> o;
    if (moving) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
      o = std::make_unique<btRigidBody>(info);
    } else {
      o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
    }
    o->setWorldTransform(pose);
    world->addCollisionObject(o.get());
    objects.push_back(std::move(o));
    return *objects.back();
  }

  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  std::unique_ptr<btCollisionWorld> world;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

/// Every manifold's contacts, in dispatcher order, as text for a readable diff.
std::string contacts(PairWorld& w, int& total) {
  std::string out;
  total = 0;
  for (int i = 0; i < w.dispatcher->getNumManifolds(); ++i) {
    const btPersistentManifold* m = w.dispatcher->getManifoldByIndexInternal(i);
    out += "manifold " + std::to_string(i) + " bodies " + std::to_string(m->getBody0()->getWorldArrayIndex()) +
           "," + std::to_string(m->getBody1()->getWorldArrayIndex()) + "\n";
    for (int c = 0; c < m->getNumContacts(); ++c) {
      const btManifoldPoint& p = m->getContactPoint(c);
      char line[256];
      std::snprintf(line, sizeof line, "  %a %a %a | %a %a %a | n %a %a %a | d %a | %d %d %d %d\n",
                    p.m_positionWorldOnA.x(), p.m_positionWorldOnA.y(), p.m_positionWorldOnA.z(),
                    p.m_positionWorldOnB.x(), p.m_positionWorldOnB.y(), p.m_positionWorldOnB.z(),
                    p.m_normalWorldOnB.x(), p.m_normalWorldOnB.y(), p.m_normalWorldOnB.z(), p.getDistance(),
                    p.m_partId0, p.m_index0, p.m_partId1, p.m_index1);
      out += line;
      ++total;
    }
  }
  return out;
}

TEST(SceneryPairsTest, BoxesAndCarsAgainstTilesAndTrunksMatchBulletContactForContact) {
  Patch flat(0.0f, false), tilted(1.3f, true);
  btBoxShape trunk(btVector3(0.3f, 2.0f, 0.3f));
  btBoxShape crate(btVector3(0.6f, 0.4f, 1.1f));
  // A car: two hull boxes in a compound, as the game builds it.
  btBoxShape lower(btVector3(0.9f, 0.25f, 2.0f)), upper(btVector3(0.7f, 0.3f, 1.0f));
  btCompoundShape car;
  car.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &lower);
  car.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, -0.3f)), &upper);

  PairWorld stock(false), ours(true);
  struct Movers {
    btCollisionObject *crate, *car, *tile;
  };
  auto build = [&](PairWorld& w) {
    Movers m{};
    m.tile = &w.add(flat.shape.get(), btTransform::getIdentity(), false);
    btTransform turned(btQuaternion(btVector3(0, 1, 0), 0.4f) * btQuaternion(btVector3(1, 0, 0), 0.05f),
                       btVector3(38.0f, 0.2f, 3.0f));
    w.add(tilted.shape.get(), turned, false);
    for (int k = 0; k < 6; ++k)
      w.add(&trunk, btTransform(btQuaternion::getIdentity(), btVector3(-12.0f + 9.0f * k, 1.5f, 1.2f)), false);
    m.crate = &w.add(&crate, btTransform::getIdentity(), true);
    m.car = &w.add(&car, btTransform::getIdentity(), true);
    return m;
  };
  Movers a = build(stock), b = build(ours);

  const float dt = 1.0f / 50.0f;
  int touchingSteps = 0;
  for (int step = 0; step < 900; ++step) {
    const float t = step * dt;
    // Along the patches and back, bobbing into the bumps, yawing and rolling;
    // every few seconds a jump far off and back (kept triangles go stale).
    float x = -18.0f + 50.0f * (0.5f - 0.5f * std::cos(0.35f * t));
    if (step % 250 >= 240) x += 200.0f;
    const float y = 0.1f + 0.35f * std::sin(2.3f * t);
    const float vx = 50.0f * 0.5f * 0.35f * std::sin(0.35f * t);
    const btQuaternion turn = btQuaternion(btVector3(0, 1, 0), 0.6f * std::sin(0.5f * t)) *
                              btQuaternion(btVector3(0, 0, 1), 0.25f * std::sin(1.7f * t));
    const btTransform carPose(turn, btVector3(x, y, 1.0f + 0.8f * std::sin(0.9f * t)));
    const btTransform cratePose(turn.inverse(), btVector3(x - 4.0f, y + 0.1f, -4.0f));
    // The first patch shifts a little at times (scenery that is moved).
    const btTransform tilePose(btQuaternion::getIdentity(), btVector3(0, step % 300 < 150 ? 0.0f : 0.05f, 0));
    for (auto [w, m] : {std::pair{&stock, a}, std::pair{&ours, b}}) {
      m.car->setWorldTransform(carPose);
      m.crate->setWorldTransform(cratePose);
      m.tile->setWorldTransform(tilePose);
      static_cast<btRigidBody*>(m.car)->setLinearVelocity(btVector3(vx, 0, 0));
      static_cast<btRigidBody*>(m.crate)->setLinearVelocity(btVector3(vx, 0, 0));
      w->world->updateAabbs();
      w->world->performDiscreteCollisionDetection();
    }
    int stockCount = 0, ourCount = 0;
    const std::string expected = contacts(stock, stockCount), got = contacts(ours, ourCount);
    ASSERT_EQ(expected, got) << "step " << step;
    touchingSteps += stockCount > 0;
  }
  // The drive must really scrape the scenery for the comparison to mean anything.
  EXPECT_GT(touchingSteps, 300);
}

}  // namespace
}  // namespace bl::test
