// The behaviour lifecycle as built: which engine calls run after a sequence of
// enable/disable/activate/deactivate steps, taken as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace bl {
namespace {

// Counts each engine call so a test can compare totals before and after a step. The log is
// optional: start() writes to it only when a test has set the pointer.
struct Recorder : Behaviour {
  std::vector<std::string>* log = nullptr;
  int starts = 0, updates = 0, fixed = 0, enables = 0, disables = 0;
  void start() override {
    ++starts;
    if (log) log->push_back("start");
  }
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixed; }
  void onEnable() override { ++enables; }
  void onDisable() override { ++disables; }
};

using test::EngineTest;
class Lifecycle : public EngineTest {};

// Steps ending in B change the behaviour's own enabled flag; those ending in Obj and Parent change
// the active flag of its object and of the object above. Only Frame runs the engine, so calls such
// as start() and update() are expected from that step alone.
enum class Step { DisableB, EnableB, DeactivateObj, ActivateObj, DeactivateParent, ActivateParent, Frame };

struct Case {
  const char* name;
  bool startEnabled;
  bool startActive;
  std::vector<Step> steps;
  int starts;
  bool updatesAfterLastStep;  // does one more frame call update()?
};

TEST_F(Lifecycle, TableOfOrders) {
  const std::vector<Case> cases = {
      {"plain", true, true, {Step::Frame}, 1, true},
      {"born disabled never starts", false, true, {Step::Frame, Step::Frame}, 0, false},
      {"enabled later starts then", false, true, {Step::Frame, Step::EnableB, Step::Frame}, 1, true},
      {"inactive object never starts", true, false, {Step::Frame}, 0, false},
      {"activation starts it", true, false, {Step::Frame, Step::ActivateObj, Step::Frame}, 1, true},
      {"disable before first frame withholds start", true, true, {Step::DisableB, Step::Frame}, 0, false},
      {"off and on again before a frame: one start",
       true,
       true,
       {Step::DisableB, Step::EnableB, Step::Frame},
       1,
       true},
      {"start runs once across re-enabling",
       true,
       true,
       {Step::Frame, Step::DisableB, Step::Frame, Step::EnableB, Step::Frame},
       1,
       true},
      {"parent deactivation stops calls",
       true,
       true,
       {Step::Frame, Step::DeactivateParent, Step::Frame},
       1,
       false},
      {"enabled while parent inactive waits for parent",
       false,
       true,
       {Step::DeactivateParent, Step::EnableB, Step::Frame, Step::ActivateParent, Step::Frame},
       1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new engine, so nothing created for one row can be running in the next. The
    // references below belong to that engine and must not outlive the loop body.
    engine = std::make_unique<Engine>();
    GameObject& parent = engine->createObject("parent");
    GameObject& obj = engine->createObject("obj", &parent);
    // Both flags are set before the first frame, so the row's starting state is already in place
    // when the engine first considers calling start().
    obj.setActive(c.startActive);
    auto& b = obj.addComponent<Recorder>();
    b.setEnabled(c.startEnabled);
    for (Step s : c.steps) {
      switch (s) {
        case Step::DisableB: b.setEnabled(false); break;
        case Step::EnableB: b.setEnabled(true); break;
        case Step::DeactivateObj: obj.setActive(false); break;
        case Step::ActivateObj: obj.setActive(true); break;
        case Step::DeactivateParent: parent.setActive(false); break;
        case Step::ActivateParent: parent.setActive(true); break;
        case Step::Frame: engine->frame(1.0f / 60.0f); break;
      }
    }
    // The start count is taken before the extra frame below, so a start that came only with that
    // frame would not be counted for the row.
    EXPECT_EQ(b.starts, c.starts);
    int before = b.updates;
    engine->frame(1.0f / 60.0f);
    // Only growth matters, since the earlier steps leave different totals. In the parent
    // deactivation row the first frame makes updates 1, the later frames add nothing, and 1 > 1
    // gives the expected false.
    EXPECT_EQ(b.updates > before, c.updatesAfterLastStep);
  }
}

TEST_F(Lifecycle, CreationStepRunsBeforeFirstPhysicsAndFrameCalls) {
  std::vector<std::string> order;
  struct Probe : Behaviour {
    std::vector<std::string>* o;
    void start() override { o->push_back("start"); }
    void fixedUpdate() override { o->push_back("fixed"); }
    void update() override { o->push_back("update"); }
  };
  auto& p = engine->createObject("p").addComponent<Probe>();
  // The hooks write through this pointer without a check, so it has to be set before the first
  // frame. Setting it after addComponent() works because start() waits for that frame.
  p.o = &order;
  EXPECT_TRUE(order.empty()) << "creation step must not run at once";
  // Physics steps are 0.02 s long, so 0.05 s holds two whole steps with 0.01 s left over.
  engine->frame(0.05f);  // two physics steps, one frame
  // Stops the test here if calls are missing, so the indexed reads below stay in range.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], "start");
  EXPECT_EQ(order[1], "fixed");
  EXPECT_EQ(order[2], "fixed");
  EXPECT_EQ(order[3], "update");
}

TEST_F(Lifecycle, ObjectsBuiltByACreationStepStartInTheSamePass) {
  struct Child : Behaviour {
    int starts = 0;
    void start() override { ++starts; }
  };
  struct Spawner : Behaviour {
    Child* made = nullptr;
    // The child is created while the engine is already running creation steps, so the list of
    // behaviours waiting to start grows during the pass.
    void start() override { made = &createObject("child").addComponent<Child>(); }
  };
  auto& s = engine->createObject("spawner").addComponent<Spawner>();
  engine->frame(1.0f / 60.0f);
  ASSERT_NE(s.made, nullptr);
  // Only one frame has run, so a child left waiting for the next frame would still show 0.
  EXPECT_EQ(s.made->starts, 1);
}

TEST_F(Lifecycle, DisabledBehaviourStillReceivesDirectCallsAndKeepsState) {
  auto& b = engine->createObject("o").addComponent<Recorder>();
  frames(2);
  b.setEnabled(false);
  int updates = b.updates;
  frames(3);
  EXPECT_EQ(b.updates, updates);
  EXPECT_EQ(b.disables, 1);
  b.setEnabled(true);
  // The first enable came from the behaviour being on to begin with, the second from
  // setEnabled(true). No frame runs in between, so onEnable() is called from within the setter.
  EXPECT_EQ(b.enables, 2);
}

TEST_F(Lifecycle, TimeScaleZeroStopsPhysicsStepsButNotFrames) {
  auto& b = engine->createObject("o").addComponent<Recorder>();
  frames(6);
  int fixed = b.fixed, updates = b.updates;
  engine->setTimeScale(0.0f);
  double t = engine->time();
  frames(30);
  EXPECT_EQ(b.fixed, fixed);
  EXPECT_EQ(b.updates, updates + 30);
  // Scaled time gains nothing from a frame at scale 0, so no physics step ever falls due, while
  // update() still runs once for each of the thirty frames.
  EXPECT_DOUBLE_EQ(engine->time(), t);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
  auto& b = engine->createObject("o").addComponent<Recorder>();
  runFor(1.0);
  // One second at 0.02 s a step is 50 steps. The margin of one allows for a step that falls just
  // before or after the end of the run.
  EXPECT_NEAR(b.fixed, 50, 1);
  engine->setTimeScale(0.5f);
  int before = b.fixed;
  frames(60);
  // Sixty frames are one real second but half a second of scaled time, and 0.5 / 0.02 = 25.
  EXPECT_NEAR(b.fixed - before, 25, 1);
}

TEST_F(Lifecycle, EachHookRunsForTheClassesThatHaveItWhereverInTheirLine) {
  // The engine stops calling a hook a class left as the default; one inherited
  // from a class in between must go on being called, and one class's default
  // must not stop another's.
  struct OnlyFixed : Behaviour {
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
  };
  struct Leaf : Recorder {};  // both hooks inherited from Recorder
  auto& only = engine->createObject("a").addComponent<OnlyFixed>();
  auto& leaf = engine->createObject("b").addComponent<Leaf>();
  auto& plain = engine->createObject("c").addComponent<Recorder>();
  runFor(1.0);
  // The counts are compared as differences because the second of running before the loop has
  // already added to them. The second pass shows that the same hooks go on being called once the
  // defaults have been dropped.
  for (int pass = 0; pass < 2; ++pass) {
    const int onlyFixed = only.fixed, leafFixed = leaf.fixed, leafUpdates = leaf.updates,
              plainUpdates = plain.updates;
    frames(6);  // 0.1 s: five steps
    EXPECT_EQ(only.fixed - onlyFixed, 5);
    EXPECT_EQ(leaf.fixed - leafFixed, 5);
    EXPECT_EQ(leaf.updates - leafUpdates, 6);
    EXPECT_EQ(plain.updates - plainUpdates, 6);
  }
}

}  // namespace
}  // namespace bl
