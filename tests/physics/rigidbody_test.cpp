/*
 * Drives rigid bodies through steps of 0.02 s and checks the pose and velocity they end up with.
 * Most tests make a box, set its state, run a number of steps and read the result from the body or
 * from its object's transform, which the simulation writes back. Boxes that should not touch
 * anything start high up or with gravity off. The last tests cover lifetime: components made
 * before a world is installed, bodies removed from their colliders, and engines torn down in
 * either order.
 */
#include <gtest/gtest.h>

#include "physics_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "test_car.h"

namespace bl::test {
namespace {

class RigidbodyTest : public PhysicsTest {
 protected:
  // Returns the body, not the object; tests reach the transform through gameObject(). With the
  // default size the centre of a box at rest is 0.5 above what it stands on.
  Rigidbody& makeBox(glm::vec3 pos, float mass = 1.0f, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& o = engine->createObject("Box");
    o.transform().setPosition(pos);
    o.addComponent<BoxCollider>(glm::vec3(0.0f), size);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(mass);
    return rb;
  }
};

TEST_F(RigidbodyTest, FallsAndComesToRestOnABox) {
  makeGround(*engine);
  Rigidbody& box = makeBox({0, 5, 0});
  steps(10);
  EXPECT_LT(box.velocity().y, -1.0f) << "falls under gravity";
  EXPECT_LT(box.gameObject().transform().position().y, 5.0f) << "pose is written back";
  steps(200);
  EXPECT_NEAR(box.gameObject().transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(box.velocity()), 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    glm::vec3 input;
    float expectedDv;  // along +Z after one step
  };
  // Force and Acceleration are multiplied by the step, Impulse and VelocityChange are not; Force
  // and Impulse are divided by the mass. So an impulse of 3000 on 1500 kg gives 2 m/s, and an
  // acceleration of 50 over 0.02 s gives 1 m/s whatever the mass.
  const Case cases[] = {
      {ForceMode::Force, {0, 0, 1000000.0f}, 1000000.0f * 0.02f / 1500.0f},  // the push: 13.33 m/s
      {ForceMode::Impulse, {0, 0, 3000.0f}, 2.0f},
      {ForceMode::VelocityChange, {0, 0, 4.0f}, 4.0f},
      {ForceMode::Acceleration, {0, 0, 50.0f}, 1.0f},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    Rigidbody& rb = makeBox({x += 10.0f, 100, 0}, 1500.0f);
    rb.setUseGravity(false);
    rb.addForce(c.input, c.mode);
    steps(1);
    EXPECT_NEAR(rb.velocity().z, c.expectedDv, 1e-3f) << "mode " << int(c.mode);
    // With gravity off, a force kept over from the first step would show here as the same gain a
    // second time.
    steps(1);
    EXPECT_NEAR(rb.velocity().z, c.expectedDv, 1e-3f) << "force lasts one step only";
    destroy(rb.gameObject());
  }
}

TEST_F(RigidbodyTest, ForceAtAnOffCentrePointAlsoSpins) {
  Rigidbody& rb = makeBox({0, 100, 0}, 10.0f);
  rb.setUseGravity(false);
  // The impulse is read back without a step, so it must change the velocities at once: 100 / 10 kg
  // = 10 m/s. The lever (1, 0, 0) crossed with (0, 0, 100) gives a torque of (0, -100, 0), hence
  // the spin about -Y.
  rb.addForceAtPosition({0, 0, 100.0f}, rb.worldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().z, 10.0f, 1e-3f);
  // A push on the right side along +Z yaws the box left (about -Y).
  EXPECT_LT(rb.angularVelocity().y, -1.0f);
  // At this point the spin adds to the +Z motion, so it must move faster than the centre.
  glm::vec3 right = rb.pointVelocity(rb.worldCenterOfMass() + glm::vec3(1, 0, 0));
  EXPECT_GT(right.z, rb.velocity().z);
}

TEST_F(RigidbodyTest, DragBringsARollingBodyToRest) {
  makeGround(*engine);
  GameObject& ball = engine->createObject("Ball");
  ball.transform().setPosition({0, 0.5f, 0});
  ball.addComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
  auto& rb = ball.addComponent<Rigidbody>();
  rb.setDrag(1.5f);
  rb.setVelocity({5, 0, 0});
  steps(1);
  // One step scales speed by (1 - 1.5 × 0.02) = 0.97, not by an exponential.
  EXPECT_NEAR(rb.velocity().x, 5.0f * 0.97f, 0.1f);
  // Rolling, the spin carries on a while: the linear drag works on 5/7 of the inertia.
  steps(500);
  EXPECT_LT(glm::length(rb.velocity()), 0.01f);
  float x = ball.transform().position().x;
  // A slow creep could pass the speed check above; over another second it would show in the
  // position.
  steps(50);
  EXPECT_NEAR(ball.transform().position().x, x, 0.01f) << "stays at rest";
}

TEST_F(RigidbodyTest, HugeDragStopsWithoutReversing) {
  Rigidbody& rb = makeBox({0, 100, 0});
  rb.setUseGravity(false);
  // The per-step factor would be 1 - 1000 × 0.02 = -19, turning 3 m/s into -57. It has to stop at
  // zero, which is why the comparison is exact.
  rb.setDrag(1000.0f);
  rb.setVelocity({3, 0, 0});
  steps(1);
  EXPECT_EQ(rb.velocity().x, 0.0f);
}

TEST_F(RigidbodyTest, DirectMovesTeleportTheBodyAndKeepItsVelocity) {
  Rigidbody& rb = makeBox({0, 100, 0});
  rb.setUseGravity(false);
  rb.setVelocity({0, 0, 1});
  steps(5);
  Transform& t = rb.gameObject().transform();
  // The 0.1 m flown in the first five steps is overwritten by this move. The single step after it
  // adds 1 × 0.02 to z, giving 30.02.
  t.setPosition({10, 20, 30});
  t.setEulerAngles({0, 90, 0});
  steps(1);
  EXPECT_NEAR(t.position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(t.position().z, 30.02f, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 0.1f);
  // Velocity is in world space, so turning the object by 90 degrees leaves it along +Z.
  EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CentreOfMassIsInTheBodyOwnSpace) {
  Rigidbody& rb = makeBox({0, 100, 0});
  rb.gameObject().transform().setEulerAngles({0, 90, 0});
  rb.setCenterOfMass({0, 0, 1});
  glm::vec3 com = rb.worldCenterOfMass();
  EXPECT_NEAR(com.x, 1.0f, 1e-4f);  // local +Z is world +X after a 90° heading
  EXPECT_NEAR(com.y, 100.0f, 1e-4f);
  EXPECT_NEAR(rb.gameObject().transform().position().x, 0.0f, 1e-5f) << "object stays put";
}

TEST_F(RigidbodyTest, KinematicAndGravityFreeBodiesDoNotFall) {
  Rigidbody& kin = makeBox({0, 10, 0});
  kin.setKinematic(true);
  Rigidbody& floating = makeBox({5, 10, 0});
  floating.setUseGravity(false);
  // An impulse must not move a kinematic body; the z check below would catch it.
  kin.addForce({0, 0, 1000}, ForceMode::Impulse);
  steps(20);
  EXPECT_FLOAT_EQ(kin.gameObject().transform().position().y, 10.0f);
  EXPECT_FLOAT_EQ(kin.gameObject().transform().position().z, 0.0f);
  EXPECT_NEAR(floating.gameObject().transform().position().y, 10.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DeactivatedBodiesLeaveTheSimulationAndComeBack) {
  Rigidbody& rb = makeBox({0, 50, 0});
  steps(5);
  rb.gameObject().setActive(false);
  // Read after switching off, so it is the height the body has to hold for the next 20 steps.
  // There is no floor here, so any simulation would lower it.
  float y = rb.gameObject().transform().position().y;
  steps(20);
  EXPECT_FLOAT_EQ(rb.gameObject().transform().position().y, y);
  rb.gameObject().setActive(true);
  steps(5);
  EXPECT_LT(rb.gameObject().transform().position().y, y);
}

TEST_F(RigidbodyTest, ScaleAppliesToColliderSize) {
  makeGround(*engine);
  Rigidbody& rb = makeBox({0, 3, 0});
  // Set after the collider and body exist, so the shape has to follow a later change of scale. The
  // box becomes 2 m tall and rests with its centre at 1.
  rb.gameObject().transform().setLocalScale({1, 2, 1});
  steps(200);
  EXPECT_NEAR(rb.gameObject().transform().position().y, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBody) {
  makeGround(*engine);
  GameObject& root = engine->createObject("Compound");
  root.transform().setPosition({0, 2, 0});
  // The body comes before any collider and its own object has none; the parts must find it on
  // their parent as they are added.
  auto& rb = root.addComponent<Rigidbody>();
  for (float x : {-2.0f, 2.0f}) {
    GameObject& part = engine->createObject("Part", &root);
    part.transform().setLocalPosition({x, 0, 0});
    part.addComponent<BoxCollider>();
  }
  steps(200);
  // Two feet two metres out: it stands level, and the body rests at half a box up.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(root.transform().up().y, 1.0f, 1e-3f);
  EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST_F(RigidbodyTest, ChildCollidersKeepTheirOwnLayers) {
  makeGround(*engine);  // layer 0
  GameObject& root = engine->createObject("Compound");
  root.transform().setPosition({0, 3, 0});
  root.addComponent<Rigidbody>();
  GameObject& foot = engine->createObject("Foot", &root);
  foot.addComponent<BoxCollider>();
  GameObject& ghost = engine->createObject("Ghost", &root);
  ghost.setLayer(9);
  // The ghost spans 0.75 to 1.25 below the root. If it met the ground the root would rest at 1.25;
  // with the pair switched off the foot decides, at 0.5.
  ghost.transform().setLocalPosition({0, -1.0f, 0});
  ghost.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(0.5f));
  world->setLayerCollision(9, 0, false);
  steps(200);
  // Rests on the foot; the ghost part hangs into the ground.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ComponentsMadeBeforeInstallJoinTheWorld) {
  // A second engine beside the fixture's, because the components have to exist before its world
  // does.
  auto fresh = std::make_unique<Engine>();
  GameObject& o = fresh->createObject("Early");
  o.transform().setPosition({0, 10, 0});
  o.addComponent<BoxCollider>();
  o.addComponent<Rigidbody>();
  PhysicsWorld::install(*fresh);
  for (int i = 0; i < 10; ++i) fresh->frame(0.02f);
  EXPECT_LT(o.transform().position().y, 10.0f);
  // From here the components outlive their world: the next frame must run without moving the
  // object.
  PhysicsWorld::uninstall(*fresh);
  float y = o.transform().position().y;
  fresh->frame(0.02f);
  EXPECT_FLOAT_EQ(o.transform().position().y, y);
}

TEST_F(RigidbodyTest, SleepingBodyFallsWhenItsFloorIsSwitchedOff) {
  GameObject& floor = makeGround(*engine);
  Rigidbody& box = makeBox({0, 0.5f, 0});
  // A sleeping body is not moved by the solver, so switching off its floor has to wake it. It must
  // then drop more than 0.5 m in 20 steps, so it cannot wake late.
  steps(300);  // long enough to fall asleep
  floor.getComponent<BoxCollider>()->setEnabled(false);
  steps(20);
  EXPECT_LT(box.gameObject().transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersAsScenery) {
  Rigidbody& rb = makeBox({0, 0.5f, 0});
  // Taken first, since rb must not be used once the component is destroyed.
  GameObject& o = rb.gameObject();
  o.destroyComponent(rb);
  steps(1);
  ASSERT_EQ(o.getComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // There is no ground in this scene. The first box, its top at 1, can only hold the faller at 1.5
  // if it has become static and stays where it was.
  Rigidbody& faller = makeBox({0, 3, 0});
  steps(150);
  EXPECT_NEAR(faller.gameObject().transform().position().y, 1.5f, 0.05f) << "lands on the box";
}

// Passes by not crashing. Both orders are run because they leave different things behind: with the
// uninstall first the components outlive the world, otherwise the engine goes while the world is
// still installed.
TEST_F(RigidbodyTest, EngineTeardownIsSafeWhateverWasLeftBehind) {
  for (bool uninstallFirst : {false, true}) {
    auto e = std::make_unique<Engine>();
    GameObject& early = e->createObject("Early");  // made before the world
    early.addComponent<BoxCollider>();
    PhysicsWorld::install(*e);
    GameObject& parked = e->createObject("Parked");
    auto& rb = parked.addComponent<Rigidbody>();
    // This collider and the sphere both belong to the parked body, so disabling it takes out a
    // body that still has shapes on itself and on a child.
    e->createObject("Child", &parked).addComponent<BoxCollider>();
    parked.addComponent<SphereCollider>();
    rb.setEnabled(false);  // a body out of the simulation with a collider still attached
    GameObject& car = e->createObject("Car");
    car.addComponent<Rigidbody>();
    e->createObject("Wheel", &car).addComponent<WheelCollider>();
    // A few frames let the world take everything in, wheel included, before it is torn down.
    for (int i = 0; i < 3; ++i) e->frame(0.02f);
    if (uninstallFirst) PhysicsWorld::uninstall(*e);
    e.reset();  // must not touch freed worlds or components
  }
  SUCCEED();
}

}  // namespace
}  // namespace bl::test
