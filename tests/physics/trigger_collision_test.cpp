#include <gtest/gtest.h>

#include "physics_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "test_car.h"

namespace bl::test {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A trigger box 4 m long across the +X line, with a recorder.
  void SetUp() override {
    PhysicsTest::SetUp();
    gate = &engine->createObject("Gate");
    gate->transform().setPosition({10, 0, 0});
    gateCollider = &gate->addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(4, 4, 4));
    gateCollider->setTrigger(true);
    gateHooks = &gate->addComponent<HookRecorder>();
  }
  // A gravity-free body flying along +X at `speed`, starting at x = 0.
  GameObject& makeFlyer(const char* name, float speed, float y = 0.0f) {
    GameObject& o = engine->createObject(name);
    o.transform().setPosition({0, y, 0});
    o.addComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({speed, 0, 0});
    return o;
  }
  // A solid wall of scenery across the +X line at x = 5, short of the gate; its recorder.
  HookRecorder& makeWall() {
    GameObject& wall = engine->createObject("Wall");
    wall.transform().setPosition({5, 0, 0});
    wall.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 4, 4));
    return wall.addComponent<HookRecorder>();
  }
  GameObject* gate = nullptr;
  BoxCollider* gateCollider = nullptr;
  HookRecorder* gateHooks = nullptr;
};

TEST_F(TriggerTest, OneEnterPerPassOnBothSides) {
  GameObject& flyer = makeFlyer("Flyer", 10.0f);
  auto& flyerHooks = flyer.addComponent<HookRecorder>();
  steps(150);  // through the gate and well beyond (20 m)
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 1);
  ASSERT_EQ(flyerHooks.triggers.size(), 1u);
  EXPECT_EQ(flyerHooks.triggers[0].other, gate);
  EXPECT_EQ(flyerHooks.triggers[0].otherCollider, gateCollider);
  EXPECT_EQ(flyerHooks.triggers[0].otherBody, nullptr) << "the gate has no body";
  EXPECT_EQ(gateHooks->triggers[0].otherBody, &flyer);
  EXPECT_NEAR(flyer.transform().position().x, 30.0f, 0.1f) << "a trigger does not stop anything";
  // Back through: a second pass is a second enter.
  flyer.getComponent<Rigidbody>()->setVelocity({-10, 0, 0});
  steps(150);
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 2);
}

TEST_F(TriggerTest, CompoundCarEntersOncePerDistinctCollider) {
  GameObject& car = engine->createObject("Car");
  auto& rb = car.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  auto& carHooks = car.addComponent<HookRecorder>();
  std::vector<GameObject*> parts;
  for (float z : {-1.0f, 0.0f, 1.0f}) {
    GameObject& part = engine->createObject("Part", &car);
    part.transform().setLocalPosition({0, 0, z});
    part.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(0.8f));
    parts.push_back(&part);
  }
  rb.setVelocity({10, 0, 0});
  steps(150);
  EXPECT_EQ(gateHooks->triggers.size(), 3u);
  for (GameObject* p : parts) {
    EXPECT_EQ(gateHooks->triggersFrom(p), 1);
  }
  // The body's object hears every part's entry, with the gate as the other side.
  EXPECT_EQ(carHooks.triggersFrom(gate), 3);
}

TEST_F(TriggerTest, ColliderSwitchedOffAndOnInsideEntersAgain) {
  GameObject& flyer = makeFlyer("Flyer", 0.0f);
  flyer.transform().setPosition({10, 0, 0});  // sits inside the gate
  steps(3);
  ASSERT_EQ(gateHooks->triggersFrom(&flyer), 1);
  steps(10);
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 1) << "staying inside is not a new entry";
  auto* col = flyer.getComponent<SphereCollider>();
  col->setEnabled(false);
  col->setEnabled(true);  // within one step
  steps(3);
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 2);
  flyer.setActive(false);
  steps(3);
  flyer.setActive(true);
  steps(3);
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 3) << "reactivated objects enter again";
}

TEST_F(TriggerTest, SleepingBodyInsideEntersAgainWhenTheTriggerComesBack) {
  // A box resting on a floor inside the gate, left long enough to fall asleep.
  GameObject& floor = engine->createObject("Floor");
  floor.transform().setPosition({10, -2.5f, 0});
  floor.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(20, 1, 20));
  GameObject& box = engine->createObject("Box");
  box.transform().setPosition({10, -1.5f, 0});
  box.addComponent<BoxCollider>();
  box.addComponent<Rigidbody>();
  steps(300);
  ASSERT_EQ(gateHooks->triggersFrom(&box), 1);
  gateCollider->setEnabled(false);
  steps(2);
  gateCollider->setEnabled(true);
  steps(3);
  EXPECT_EQ(gateHooks->triggersFrom(&box), 2) << "the sleeper is met by the trigger's return";
  steps(50);
  EXPECT_EQ(gateHooks->triggersFrom(&box), 2);
}

TEST_F(TriggerTest, TriggerOnAKinematicBodyMovedByItsTransformEntersOnce) {
  GameObject& mover = engine->createObject("Mover");
  mover.addComponent<Rigidbody>().setKinematic(true);
  mover.addComponent<SphereCollider>(glm::vec3(0.0f), 0.5f).setTrigger(true);
  auto& moverHooks = mover.addComponent<HookRecorder>();
  for (int i = 0; i <= 100; ++i) {
    mover.transform().setPosition({0.2f * static_cast<float>(i), 0, 0});  // through the gate
    steps(1);
  }
  EXPECT_EQ(gateHooks->triggersFrom(&mover), 1);
  EXPECT_EQ(moverHooks.triggers.size(), 1u);
  // Parked beyond the gate, then put back inside in one jump: a new entry.
  mover.transform().setPosition({10, 0, 0});
  steps(2);
  EXPECT_EQ(gateHooks->triggersFrom(&mover), 2);
}

TEST_F(TriggerTest, KinematicBodiesMeetScenerySolidsOnlyThroughTriggers) {
  // A solid wall of scenery across the mover's way, and the trigger gate beyond it.
  auto& wallHooks = makeWall();
  GameObject& mover = engine->createObject("Mover");
  mover.addComponent<Rigidbody>().setKinematic(true);
  mover.addComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
  auto& moverHooks = mover.addComponent<HookRecorder>();
  for (int i = 0; i <= 60; ++i) {
    mover.transform().setPosition({0.2f * static_cast<float>(i), 0, 0});  // through both
    steps(1);
  }
  EXPECT_TRUE(wallHooks.collisions.empty()) << "nothing can push either side";
  EXPECT_TRUE(moverHooks.collisions.empty());
  EXPECT_EQ(gateHooks->triggersFrom(&mover), 1) << "the trigger still sees the kinematic body";
  // A pushable body still hits the kinematic one.
  GameObject& ball = makeFlyer("Ball", 10.0f);
  ball.transform().setPosition({12, 0, 0});
  ball.getComponent<Rigidbody>()->setVelocity({-10, 0, 0});
  steps(20);
  EXPECT_FALSE(moverHooks.collisions.empty()) << "a dynamic body meets the kinematic mover";
}

TEST_F(TriggerTest, TriggerRidingOnAFlyingBodyFollowsIt) {
  GameObject& flyer = makeFlyer("Flyer", 10.0f, 6.0f);  // passes above the gate
  GameObject& probe = engine->createObject("Probe", &flyer);
  probe.transform().setLocalPosition({0, -6, 0});  // hangs down into the gate's line
  probe.addComponent<SphereCollider>(glm::vec3(0.0f), 0.5f).setTrigger(true);
  steps(150);
  EXPECT_EQ(gateHooks->triggersFrom(&probe), 1);
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 0) << "the body itself flies over";
}

TEST_F(TriggerTest, HooksMayDisableOrRemoveWhatTheyTouch) {
  GameObject& a = makeFlyer("A", 10.0f, 0.0f);
  GameObject& b = makeFlyer("B", 10.0f, 1.2f);  // enters in the same step as A
  gateHooks->onTrigger = [&](const TriggerContact& c) {
    // Remove one, switch the other's collider off: later events must not break.
    if (c.other == &a) {
      destroy(a);
      b.getComponent<SphereCollider>()->setEnabled(false);
    }
  };
  auto& bHooks = b.addComponent<HookRecorder>();
  steps(60);
  EXPECT_EQ(gateHooks->triggersFrom(&a), 1);
  EXPECT_LE(gateHooks->triggersFrom(&b), 1);
  EXPECT_LE(bHooks.triggers.size(), 1u);
  EXPECT_EQ(engine->find("A"), nullptr);
}

TEST_F(TriggerTest, DisabledBehavioursStillHearTheirHooks) {
  gateHooks->setEnabled(false);
  makeFlyer("Flyer", 10.0f);
  steps(150);
  EXPECT_EQ(gateHooks->triggers.size(), 1u);
}

TEST_F(TriggerTest, LayerMatrixSilencesTriggers) {
  gate->setLayer(5);
  GameObject& flyer = makeFlyer("Flyer", 10.0f);
  flyer.setLayer(6);
  world->setLayerCollision(5, 6, false);
  steps(150);
  EXPECT_EQ(gateHooks->triggers.size(), 0u);
  EXPECT_FALSE(world->layersCollide(6, 5));
}

TEST_F(TriggerTest, PartWithoutSceneryContactsStillMeetsTriggersAndBodies) {
  // A solid wall in the flight path and a body parked beyond the gate.
  auto& wallHooks = makeWall();
  GameObject& parked = engine->createObject("Parked");
  parked.transform().setPosition({20, 0, 0});
  parked.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 4, 4));
  parked.addComponent<Rigidbody>().setUseGravity(false);
  auto& parkedHooks = parked.addComponent<HookRecorder>();

  GameObject& flyer = makeFlyer("Flyer", 10.0f);
  flyer.getComponent<SphereCollider>()->setSceneryContacts(false);
  steps(150);
  EXPECT_TRUE(wallHooks.collisions.empty()) << "static scenery is skipped";
  EXPECT_GT(flyer.transform().position().x, 10.0f) << "the wall does not stop it";
  EXPECT_EQ(gateHooks->triggersFrom(&flyer), 1) << "triggers still see it";
  EXPECT_EQ(parkedHooks.collisions.size(), 1u) << "other bodies still hit it";
  EXPECT_GT(parked.transform().position().x, 20.5f) << "and are pushed by it";
}

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, EnterReachesBothSidesWithPointAndNormal) {
  GameObject& left = engine->createObject("Left");
  left.transform().setPosition({-3, 10, 0});
  left.addComponent<BoxCollider>();
  auto& lb = left.addComponent<Rigidbody>();
  lb.setUseGravity(false);
  lb.setVelocity({5, 0, 0});
  auto& lh = left.addComponent<HookRecorder>();

  GameObject& right = engine->createObject("Right");
  right.transform().setPosition({3, 10, 0});
  // The hooks of the collider's own object and of the body's object both hear it.
  GameObject& shell = engine->createObject("Shell", &right);
  shell.addComponent<BoxCollider>();
  auto& rb = right.addComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setVelocity({-5, 0, 0});
  auto& rh = right.addComponent<HookRecorder>();
  auto& sh = shell.addComponent<HookRecorder>();

  steps(60);
  ASSERT_EQ(lh.collisions.size(), 1u);
  ASSERT_EQ(rh.collisions.size(), 1u);
  ASSERT_EQ(sh.collisions.size(), 1u);
  EXPECT_EQ(lh.collisions[0].other, &right) << "the other side is named by its body's object";
  EXPECT_EQ(rh.collisions[0].other, &left);
  EXPECT_NEAR(lh.collisions[0].point.x, 0.0f, 0.1f);
  // Normals point from the other side to the receiver.
  EXPECT_LT(lh.collisions[0].normal.x, -0.9f);
  EXPECT_GT(rh.collisions[0].normal.x, 0.9f);
  EXPECT_GT(lh.collisions[0].relativeVelocity.x, 5.0f);
}

TEST_F(CollisionTest, RestingContactIsOneEnterNotOnePerStep) {
  GameObject& ground = makeGround(*engine);
  auto& gh = ground.addComponent<HookRecorder>();
  GameObject& box = engine->createObject("Box");
  box.transform().setPosition({0, 1, 0});
  box.addComponent<BoxCollider>();
  box.addComponent<Rigidbody>();
  auto& bh = box.addComponent<HookRecorder>();
  steps(300);
  EXPECT_EQ(bh.collisions.size(), 1u);
  EXPECT_EQ(gh.collisions.size(), 1u);
  EXPECT_GT(bh.collisions[0].normal.y, 0.9f);
}

}  // namespace
}  // namespace bl::test
