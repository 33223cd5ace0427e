// The award boxes and the award logic: who is served, when awards come and go,
// the group coming back, an enemy's nitro.
#include <gtest/gtest.h>

#include "cars/nitro_my_car_script.h"
#include "combat/award_caught.h"
#include "combat/hit_sphere_script.h"
#include "combat/re_activate_award_objects_script.h"
#include "combat_fixture.h"

namespace bl {
namespace {

// Each test builds trigger boxes and cars, then places a car into a box by setting its position,
// so the step after the move is the one that makes the catch. What follows is read from the car's
// award logic, the boxes' active state and the combat record. Most checks are about time, so
// simulated time is run to just before and just after a limit. Cars start well clear of the boxes
// and take their first steps there, which keeps setup apart from the catch being tested.
class AwardBoxes : public test::CombatTest {
 protected:
  GameObject& box(glm::vec3 pos, const std::string& name = "AwardBox") {
    GameObject& b = engine->createObject(name);
    b.setTag("Award");
    b.transform().setPosition(pos);
    b.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.6f)).setTrigger(true);
    b.addComponent<AwardCaught>();
    return b;
  }
  // Index 0 is a real award and -1 means none is shown, so the test has to be against zero
  // inclusive.
  static bool shows(PickedRandomAwardScript& a) { return a.shownAward() >= 0; }
};

// The box reaches 0.8 m each way from its centre, so cars at x = 0.3 and x = -0.3 both overlap it
// in the same step. Which of them counts as first is left open; the sum at the end only demands
// that one award is shown between the two.
TEST_F(AwardBoxes, TwoCarsInOneStepOnlyTheFirstIsServed) {
  GameObject& b = box({0, 0, 50});
  GameObject& a = car("A", false, {0, 0, 0});
  GameObject& c = car("B", false, {10, 0, 0});
  auto& la = awardLogic(a, 3);
  auto& lc = awardLogic(c, 3);
  physicsSteps(2);
  a.transform().setPosition({0.3f, 0, 50});
  c.transform().setPosition({-0.3f, 0, 50});
  physicsSteps(1);
  EXPECT_TRUE(b.activeSelf());
  runUntilTime(engine->time() + 0.2);
  EXPECT_FALSE(b.activeSelf()) << "the box vanishes 0.1 s after the catch";
  EXPECT_EQ(int(shows(la)) + int(shows(lc)), 1) << "exactly one car is served";
}

TEST_F(AwardBoxes, SeveralCollidersOfOneCarAreServedOnce) {
  box({0, 0, 50});
  GameObject& a = car("A", false, {0, 0, 0}, 3);
  auto& logic = awardLogic(a, 1);
  physicsSteps(2);
  a.transform().setPosition({0, 0, 50});
  physicsSteps(1);
  runUntilTime(engine->time() + 0.5);
  EXPECT_TRUE(shows(logic));
  // A shown award looks the same after one catch or three, so the record, which lists every award
  // taken, is what proves the car was served once.
  const nlohmann::json record = CombatRecord::toJson();
  const auto& awards = record["cars"][0]["awards"];
  EXPECT_EQ(awards.size(), 1u) << awards.dump();
}

// The ramming sphere reaches metres round its car: a box it touches while the
// car's body passes beside it is not the car's (it would take a second box of
// the group); the box the body runs into is.
TEST_F(AwardBoxes, TheSphereDoesNotTakeABoxOnlyTheBodyDoes) {
  // This box spans x = 3.2 to 4.8 and the sphere added below has a radius of 3.5 m, so the sphere
  // reaches 0.3 m into it when the car arrives at x = 0.
  GameObject& beside = box({4.0f, 0, 50}, "Beside");
  GameObject& ahead = box({0, 0, 50}, "Ahead");
  GameObject& a = car("A", true, {0, 0, 0});
  auto& logic = awardLogic(a, 3);
  while (a.childCount() < HitSphereScript::kSphereChild) engine->createObject("Part", &a);
  // The filler children bring the count up to kSphereChild, so this next child lands on exactly
  // that index, provided the car did not already have more children.
  GameObject& sphere = engine->createObject("RamSphere", &a);
  sphere.addComponent<SphereCollider>(glm::vec3(0.0f), 3.5f).setTrigger(true);
  physicsSteps(2);
  a.transform().setPosition({0, 0, 50});
  physicsSteps(1);
  runUntilTime(engine->time() + 0.5);
  EXPECT_TRUE(beside.activeSelf()) << "the sphere took the box beside the car";
  EXPECT_FALSE(ahead.activeSelf());
  EXPECT_TRUE(shows(logic));
  EXPECT_EQ(CombatRecord::toJson()["cars"][0]["awards"].size(), 1u);
}

TEST_F(AwardBoxes, ABoxCaughtDuringATimedAwardReplacesItWithAFreshOne) {
  GameObject& first = box({0, 0, 50});
  GameObject& second = box({0, 0, 150});
  GameObject& a = car("A", false, {0, 0, 0});
  auto& logic = awardLogic(a, 2);
  // With a single award left the pick can only be index 0, so the test does not depend on the
  // random seed.
  logic.awards.resize(1);  // index 0 only: a timed forward weapon
  physicsSteps(2);
  a.transform().setPosition({0, 0, 50});
  runUntilTime(engine->time() + 0.2);
  ASSERT_EQ(logic.shownAward(), 0);
  (void)first;
  // Twenty of the 30 seconds are used up here, leaving about 10; the tolerance covers the short
  // wait between the move and the award appearing.
  runUntilTime(engine->time() + 20.0);
  EXPECT_NEAR(logic.secondsLeft(), 10.0f, 0.25f);
  a.transform().setPosition({0, 0, 150});
  physicsSteps(2);  // the catch, then the replacing step
  EXPECT_EQ(logic.shownAward(), -1) << "the old award disappears at once";
  runUntilTime(engine->time() + 0.12);
  EXPECT_EQ(logic.shownAward(), 0);
  EXPECT_NEAR(logic.secondsLeft(), 30.0f, 0.1f) << "a fresh 30 s";
  // The first award's timer had about 10 s to run at the second catch. Still being shown 29 s
  // later means that timer no longer acts, and the further 1.2 s goes past the new award's own 30
  // s.
  runUntilTime(engine->time() + 29.0);
  EXPECT_EQ(logic.shownAward(), 0) << "the first timer was stopped";
  runUntilTime(engine->time() + 1.2);
  EXPECT_EQ(logic.shownAward(), -1);
  EXPECT_TRUE(logic.readyToGetNewAward);
  EXPECT_FALSE(second.activeSelf());
}

// The boxes stand at x = -6, -2, 2 and 6, so car A takes box 0 and car B takes box 2. Only A is
// put in the group trigger at z = 40; B jumps from z = 0 straight to z = 50, so the eight seconds
// count from A's passage.
TEST_F(AwardBoxes, TheGroupComesBackWholeEightSecondsAfterTheFirstCar) {
  GameObject* boxes[4];
  for (int i = 0; i < 4; ++i)
    boxes[i] = &box({-6.0f + 4.0f * static_cast<float>(i), 0, 50}, "Box" + std::to_string(i));
  GameObject& gate = engine->createObject("Group");
  gate.transform().setPosition({0, 0, 40});
  gate.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(20, 4, 1)).setTrigger(true);
  auto& group = gate.addComponent<ReActivateAwardObjectsScript>();
  group.award1 = boxes[0];
  group.award2 = boxes[1];
  group.award3 = boxes[2];
  group.award4 = boxes[3];
  GameObject& a = car("A", false, {-6, 0, 0});
  GameObject& b = car("B", false, {2, 0, 0});
  awardLogic(a, 1);
  awardLogic(b, 1);
  physicsSteps(2);
  a.transform().setPosition({-6, 0, 40});  // through the group trigger
  physicsSteps(1);
  const double passed = engine->time();
  EXPECT_TRUE(group.FirstTriggerHappened);
  a.transform().setPosition({-6, 0, 50});
  b.transform().setPosition({2, 0, 50});
  runUntilTime(passed + 1.0);
  EXPECT_FALSE(boxes[0]->activeSelf());
  EXPECT_FALSE(boxes[2]->activeSelf());
  EXPECT_TRUE(boxes[1]->activeSelf());
  // Both cars leave before the group returns, otherwise they would catch the reappearing boxes at
  // once and the final check would find them gone.
  a.transform().setPosition({-6, 0, 0});
  b.transform().setPosition({2, 0, 0});
  runUntilTime(passed + 7.9);
  EXPECT_FALSE(boxes[0]->activeSelf());
  runUntilTime(passed + 8.1);
  for (GameObject* o : boxes) EXPECT_TRUE(o->activeSelf()) << o->name();
  EXPECT_FALSE(group.FirstTriggerHappened);
}

TEST_F(AwardBoxes, ABoxShownAgainWhileVanishingCanStillBeCaught) {
  GameObject& b = box({0, 0, 50});
  GameObject& a = car("A", false, {0, 0, 0});
  GameObject& c = car("C", false, {30, 0, 0});
  awardLogic(a, 1);
  auto& lc = awardLogic(c, 1);
  physicsSteps(2);
  a.transform().setPosition({0, 0, 50});
  physicsSteps(1);
  b.setActive(false);  // the group comes back within the tenth of a second
  b.setActive(true);
  a.transform().setPosition({0, 0, 0});
  // Ten steps are 0.2 s, longer than the 0.1 s vanishing delay, so a hide left over from the first
  // catch would have taken the box away before car C arrives.
  physicsSteps(10);
  c.transform().setPosition({0, 0, 50});
  runUntilTime(engine->time() + 0.3);
  EXPECT_GE(lc.shownAward(), 0);
}

TEST_F(AwardBoxes, AnEnemyNitroIsTwoBoostsThenHidden) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    Random::setGlobalSeed(seed);
    GameObject& a = car("Enemy" + std::to_string(seed), false, {40.0f * static_cast<float>(seed), 0, 0});
    auto& logic = awardLogic(a, 5);
    physicsSteps(1);
    // What showAnAward does for index 4.
    logic.setEnabled(true);
    physicsSteps(1);  // its creation step (and a first pick, which is replaced below)
    // Enabling the logic may already have started a random award. Its sequences are stopped, every
    // award is hidden and the speed is zeroed, so only the nitro started below can move the car.
    logic.stopAllSequences();
    for (auto& o : logic.awards) o->setActive(false);
    a.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    logic.awards[4]->setActive(true);
    const double shown = engine->time();
    logic.enableNitroForTheCar(a);
    std::vector<double> boosts;
    float lastSpeed = 0.0f;
    // The latest allowed second boost comes at 3.06 + 5.04 = 8.1 s, so nine seconds cover every
    // permitted timing and leave room for a wrong third boost to show up.
    while (engine->time() < shown + 9.0) {
      physicsSteps(1);
      float speed = glm::length(velocity(a));
      // A boost shows as a jump of more than 1 m/s within one step, which is how its time is found
      // without looking inside the logic.
      if (speed > lastSpeed + 1.0f) boosts.push_back(engine->time());
      lastSpeed = speed;
    }
    ASSERT_EQ(boosts.size(), 2u) << "seed " << seed;
    EXPECT_NEAR(glm::length(velocity(a)), 2 * pushSpeed(1000000.0f), 0.01f);
    // The first boost is due 1 to 3 s after the award is shown and the second 2 to 5 s after the
    // first; the odd hundredths allow for a few 0.02 s steps.
    double first = boosts[0] - shown, gap = boosts[1] - boosts[0];
    EXPECT_GE(first, 0.98) << "seed " << seed;
    EXPECT_LE(first, 3.06) << "seed " << seed;
    EXPECT_GE(gap, 1.98) << "seed " << seed;
    EXPECT_LE(gap, 5.04) << "seed " << seed;
    EXPECT_FALSE(logic.awards[4]->activeSelf()) << "the nitro object disappears";
    EXPECT_TRUE(logic.readyToGetNewAward);
    EXPECT_FALSE(logic.enabled());
    destroy(a);
    physicsSteps(1);
  }
}

TEST_F(AwardBoxes, MyNitroFillsThePanelAndTheNextBoxSelectsDirectly) {
  GameObject& panelObject = engine->createObject("NitroObject");
  auto& nitro = panelObject.addComponent<NitroMyCarScript>();
  GameObject& count = engine->createObject("Panel", &panelObject);
  count.setActive(false);
  nitro.nitroNumPanel = count;
  // The panel is hidden before the car's logic starts, so the logic has to find an inactive
  // object.
  panelObject.setActive(false);
  GameObject& me = car("Me", true, {0, 0, 0});
  auto& logic = awardLogic(me, 5);
  logic.setEnabled(true);
  physicsSteps(1);
  ASSERT_TRUE(logic.nitroObject) << "found although it starts hidden";
  logic.enableNitroForTheCar(me);
  EXPECT_TRUE(panelObject.activeSelf());
  EXPECT_TRUE(count.activeSelf());
  EXPECT_EQ(nitro.nitroNumber, 3);
  EXPECT_TRUE(logic.readyToGetNewAward) << "nitro never blocks the next box";
}

TEST_F(AwardBoxes, TakeAwardSwitchesOffAllButAwardBoxes) {
  GameObject& sink = engine->createObject("Sink");
  sink.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(4.0f)).setTrigger(true);
  sink.addComponent<TakeAward>();
  auto mover = [&](const std::string& name, const char* tag, glm::vec3 pos) -> GameObject& {
    GameObject& o = engine->createObject(name);
    o.setTag(tag);
    o.transform().setPosition(pos);
    // Without this the objects would fall during the two waiting steps and while inside the sink.
    o.addComponent<Rigidbody>().setUseGravity(false);
    o.addComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
    return o;
  };
  GameObject& thing = mover("Thing", "Untagged", {0, 0, 30});
  GameObject& award = mover("Box", "Award", {10, 0, 30});
  physicsSteps(2);
  thing.transform().setPosition({0, 0, 0});
  // At 1.2 m the award is inside the sink, which reaches 2 m from its centre, yet clear of the
  // other object, since two spheres of radius 0.5 m touch only within 1 m. Only the tag then
  // decides which one is switched off.
  award.transform().setPosition({1.2f, 0, 0});
  physicsSteps(2);
  EXPECT_FALSE(thing.activeSelf());
  EXPECT_TRUE(award.activeSelf());
}

}  // namespace
}  // namespace bl
