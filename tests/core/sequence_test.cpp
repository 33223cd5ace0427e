// Timed sequences: scaled waits, frame waits, who ends them.
#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

namespace bl {
namespace {

using test::EngineTest;
class Sequences : public EngineTest {};

// Records the game time of each step of a 0.5 / 1 / 1 / 1 / 1 s timeline (the
// shape of the race countdown), started from the creation step.
struct Timeline : Behaviour {
  std::vector<double> marks;
  void start() override { startSequence(run()); }
  Sequence run() {
    co_await waitSeconds(0.5f);
    marks.push_back(Time::time());
    for (int i = 0; i < 4; ++i) {
      co_await waitSeconds(1.0f);
      marks.push_back(Time::time());
    }
  }
};

TEST_F(Sequences, TimelineFromCreationStepLandsOnItsMarks) {
  auto& t = engine->createObject("countdown").addComponent<Timeline>();
  runFor(5.0);
  ASSERT_EQ(t.marks.size(), 5u);
  const double expected[] = {0.5, 1.5, 2.5, 3.5, 4.5};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(t.marks[i], expected[i], 1.0 / 60.0 + 1e-6) << i;
  EXPECT_EQ(t.runningSequenceCount(), 0);
}

TEST_F(Sequences, TimeScaleZeroHoldsWaitsAndFramesGoOn) {
  auto& t = engine->createObject("countdown").addComponent<Timeline>();
  runFor(1.0);
  ASSERT_EQ(t.marks.size(), 1u);
  engine->setTimeScale(0.0f);
  frames(600);
  EXPECT_EQ(t.marks.size(), 1u);
  engine->setTimeScale(1.0f);
  runFor(4.0);
  EXPECT_EQ(t.marks.size(), 5u);
}

struct Counter : Behaviour {
  int ticks = 0;
  SequenceId id = 0;
  Sequence tick() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
};

TEST_F(Sequences, RunAtOnceUpToFirstWaitThenOncePerFrame) {
  auto& c = engine->createObject("c").addComponent<Counter>();
  c.id = c.startSequence(c.tick());
  EXPECT_EQ(c.ticks, 1);
  frames(3);
  EXPECT_EQ(c.ticks, 4);
}

TEST_F(Sequences, KeepRunningWhileBehaviourIsOff) {
  auto& c = engine->createObject("c").addComponent<Counter>();
  c.startSequence(c.tick());
  c.setEnabled(false);
  frames(5);
  EXPECT_EQ(c.ticks, 6);
  EXPECT_EQ(c.runningSequenceCount(), 1);
}

TEST_F(Sequences, EndWhenObjectOrAncestorIsDeactivated) {
  GameObject& parent = engine->createObject("p");
  auto& c = engine->createObject("c", &parent).addComponent<Counter>();
  c.startSequence(c.tick());
  parent.setActive(false);
  frames(3);
  EXPECT_EQ(c.ticks, 1);
  EXPECT_EQ(c.runningSequenceCount(), 0);
  parent.setActive(true);  // reactivation does not bring them back
  frames(3);
  EXPECT_EQ(c.ticks, 1);
  EXPECT_NE(c.startSequence(c.tick()), 0u);  // a new one may start
  EXPECT_EQ(c.ticks, 2);
}

TEST_F(Sequences, EndWhenObjectIsRemoved) {
  GameObject& o = engine->createObject("c");
  auto& c = o.addComponent<Counter>();
  c.startSequence(c.tick());
  destroy(o);
  frames(2);
  EXPECT_EQ(engine->liveSequenceCount(), 0);
}

TEST_F(Sequences, StopOneOrAll) {
  auto& c = engine->createObject("c").addComponent<Counter>();
  SequenceId a = c.startSequence(c.tick());
  c.startSequence(c.tick());
  c.startSequence(c.tick());
  c.stopSequence(a);
  EXPECT_EQ(c.runningSequenceCount(), 2);
  c.stopAllSequences();
  int ticks = c.ticks;
  frames(3);
  EXPECT_EQ(c.ticks, ticks);
}

TEST_F(Sequences, StopFromInsideTakesEffectAtTheNextWait) {
  struct SelfStop : Behaviour {
    int after = 0;
    Sequence run() {
      stopAllSequences();
      ++after;  // still runs: a sequence is never torn down mid-step
      co_await nextFrame();
      ++after;
    }
  };
  auto& s = engine->createObject("s").addComponent<SelfStop>();
  s.startSequence(s.run());
  frames(3);
  EXPECT_EQ(s.after, 1);
}

TEST_F(Sequences, NotStartedOnInactiveObject) {
  GameObject& o = engine->createObject("c");
  auto& c = o.addComponent<Counter>();
  o.setActive(false);
  EXPECT_EQ(c.startSequence(c.tick()), 0u);
  EXPECT_EQ(c.ticks, 0);
}

TEST_F(Sequences, HundredsAliveAtOnceEachLivingThreeSeconds) {
  // A ranking-style load: one 3 s sequence started every physics step.
  struct Spawner : Behaviour {
    int finished = 0;
    void fixedUpdate() override { startSequence(live()); }
    Sequence live() {
      co_await waitSeconds(3.0f);
      ++finished;
    }
  };
  auto& s = engine->createObject("s").addComponent<Spawner>();
  runFor(4.0);
  EXPECT_GE(engine->liveSequenceCount(), 140);
  EXPECT_LE(engine->liveSequenceCount(), 152);
  EXPECT_NEAR(s.finished, 50, 2);
}

TEST_F(Sequences, LongWaitsAreLetGoAtOnceWhenStoppedOrTheirObjectGoes) {
  // Each sequence notes the game time at which it is torn down (its frame
  // destroyed), so a pass that leaves waiting sequences alone must still let
  // go of stopped and orphaned ones at the next pass, not when their waits end.
  struct Guard {
    std::vector<double>* log;
    ~Guard() { log->push_back(Time::time()); }
  };
  struct Waiter : Behaviour {
    std::vector<double>* log = nullptr;
    int woke = 0;
    Sequence wait(float seconds) {
      Guard guard{log};
      co_await waitSeconds(seconds);
      ++woke;
    }
  };
  std::vector<double> goneA, goneB, goneC;
  GameObject& a = engine->createObject("a");
  auto& wa = a.addComponent<Waiter>();
  auto& wb = engine->createObject("b").addComponent<Waiter>();
  auto& wc = engine->createObject("c").addComponent<Waiter>();
  wa.log = &goneA;
  wb.log = &goneB;
  wc.log = &goneC;
  for (int k = 0; k < 20; ++k) wa.startSequence(wa.wait(10.0f));
  SequenceId stopped = wb.startSequence(wb.wait(10.0f));
  wb.startSequence(wb.wait(10.0f));
  wc.startSequence(wc.wait(1.5f));
  auto& timeline = engine->createObject("countdown").addComponent<Timeline>();

  runFor(1.0);
  destroy(a);
  runFor(1.0);
  wb.stopSequence(stopped);
  runFor(1.0);
  ASSERT_EQ(goneA.size(), 20u) << "all of the removed object's sequences are gone";
  for (double t : goneA) EXPECT_NEAR(t, 1.0, 0.05);
  ASSERT_EQ(goneB.size(), 1u) << "only the stopped one of b's";
  EXPECT_NEAR(goneB[0], 2.0, 0.05);
  ASSERT_EQ(goneC.size(), 1u);
  EXPECT_NEAR(goneC[0], 1.5, 1.0 / 60.0 + 1e-6) << "a wait that ends ends on time";
  EXPECT_EQ(wc.woke, 1);
  EXPECT_EQ(wb.woke, 0);
  EXPECT_EQ(timeline.marks.size(), 3u) << "other sequences go on undisturbed";
  engine.reset();  // the last waits are torn down here, while the logs still exist
  EXPECT_EQ(goneB.size(), 2u);
}

}  // namespace
}  // namespace bl
