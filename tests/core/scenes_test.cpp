// Scene loads: immediate vs background, survivors, statics across loads.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace bl {
namespace {

using test::EngineTest;

// The counters belong to the class, not to an object, so they outlive every scene. The fixture
// clears them to keep one test's counts out of the next.
struct RaceState : Behaviour {
  static inline int laps = 0;  // class-wide: kept across scene loads
  static inline int starts = 0;
  void start() override { ++starts; }
};

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The table is shared beyond a single test, so its entries are copied before the builders
    // below replace them, and TearDown() puts the saved builders back.
    saved_ = sceneTable().all();
    sceneTable().setName(3, "SettingsScene");
    sceneTable().setName(7, "WinterScene");
    // Each builder makes one root with its own name, so a test can tell which scene is present by
    // looking for that name.
    sceneTable().setBuilder(3, [](Engine& e) { e.createObject("settings-root"); });
    sceneTable().setBuilder(7, [](Engine& e) { e.createObject("winter-root").addComponent<RaceState>(); });
    RaceState::laps = 0;
    RaceState::starts = 0;
  }
  void TearDown() override {
    for (auto& s : saved_) sceneTable().setBuilder(s.buildIndex, s.build);
    EngineTest::TearDown();
  }
  std::vector<SceneInfo> saved_;
};

TEST(SceneTableTest, HoldsTheIndicesItIsGivenAndNoOthers) {
  SceneTable table;
  EXPECT_TRUE(table.all().empty());
  table.setName(5, "Garage");
  // Giving an index only a builder is enough to define it, even without a name.
  table.setBuilder(2, [](Engine&) {});
  ASSERT_NE(table.byName("Garage"), nullptr);
  EXPECT_EQ(table.byName("Garage")->buildIndex, 5);
  EXPECT_NE(table.byIndex(2), nullptr);
  EXPECT_EQ(table.byIndex(3), nullptr);  // a gap between defined indices
  EXPECT_EQ(table.byIndex(6), nullptr);
  EXPECT_EQ(table.byIndex(-1), nullptr);
  EXPECT_EQ(table.byName("Nowhere"), nullptr);
  EXPECT_EQ(table.all().size(), 2u);
  table.setName(5, "ChooseCarScene");  // renaming keeps the index
  EXPECT_EQ(table.byName("ChooseCarScene")->buildIndex, 5);
  EXPECT_EQ(table.byName("Garage"), nullptr);
}

TEST_F(Scenes, ImmediateLoadSwitchesAtEndOfFrame) {
  // This load takes effect at once, outside any frame, so the scene's root can be looked up
  // straight away.
  engine->loadSceneNow(3);
  struct Loader : Behaviour {
    void update() override {
      Engine::current().loadScene(7);
      // Switching itself off keeps the loader from asking for the scene again in a later frame.
      setEnabled(false);
    }
  };
  findObject("settings-root")->addComponent<Loader>();
  engine->frame(1.0f / 60.0f);
  // The request was made during update(), and the switch is complete by the time the same frame
  // returns.
  EXPECT_EQ(engine->activeSceneIndex(), 7);
  EXPECT_EQ(findObject("settings-root"), nullptr);
  EXPECT_NE(findObject("winter-root"), nullptr);
  EXPECT_EQ(RaceState::starts, 0);  // its first frame is the next one
  engine->frame(1.0f / 60.0f);
  EXPECT_EQ(RaceState::starts, 1);
}

TEST_F(Scenes, BackgroundLoadLetsFramesGoOnFirst) {
  engine->loadSceneNow(3);
  struct Spinner : Behaviour {
    int frames = 0;
    void update() override { ++frames; }
  };
  auto* spin = &findObject("settings-root")->addComponent<Spinner>();
  // The plain pointer cannot tell whether its target still exists; this handle can be asked after
  // the scene is gone.
  Ref<Spinner> spinRef(spin);
  auto load = engine->loadSceneAsync(7);
  ASSERT_TRUE(load);
  engine->frame(1.0f / 60.0f);
  // The first frame after the request still belongs to the old scene, and the second completes the
  // switch. The load object stays readable throughout.
  EXPECT_FALSE(load->done);
  EXPECT_EQ(engine->activeSceneIndex(), 3);
  engine->frame(1.0f / 60.0f);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(engine->activeSceneIndex(), 7);
  EXPECT_FALSE(spinRef.alive());
}

TEST_F(Scenes, LoadByNameAndUnknownNamesAreRefused) {
  engine->loadSceneNow(3);
  EXPECT_FALSE(engine->loadScene("NoSuchScene"));
  // An index the table does not hold gives no load object, just as an unknown name gives false.
  EXPECT_EQ(engine->loadSceneAsync(42), nullptr);
  EXPECT_TRUE(engine->loadScene("WinterScene"));
  engine->frame(1.0f / 60.0f);
  EXPECT_EQ(engine->activeSceneIndex(), 7);
}

TEST_F(Scenes, SurvivorsKeepTheirObjectsComponentsAndSequences) {
  engine->loadSceneNow(3);
  struct Music : Behaviour {
    int beats = 0;
    void start() override { startSequence(play()); }
    Sequence play() {
      // The loop never ends by itself, but each wait hands control back to the engine, so it
      // advances one beat per 0.1 s.
      for (;;) {
        ++beats;
        co_await waitSeconds(0.1f);
      }
    }
  };
  GameObject& music = engine->createObject("music");
  GameObject& child = engine->createObject("music-child", &music);
  auto& m = music.addComponent<Music>();
  engine->dontDestroyOnLoad(child);  // marks its root
  frames(10);
  int beats = m.beats;
  engine->loadScene(7);
  frames(30);
  Ref<Music> ref(m);
  ASSERT_TRUE(ref.alive());
  // More beats after the switch show that the sequence itself kept running, not merely that the
  // object was kept.
  EXPECT_GT(m.beats, beats);
  EXPECT_NE(findObject("music-child"), nullptr);
  // Reloading the same scene builds it afresh.
  GameObject* winter = findObject("winter-root");
  // The rebuilt scene has a root of the same name, so only a handle to the old object can show
  // that it was replaced.
  Ref<GameObject> winterRef(winter);
  engine->loadScene(7);
  frames(1);
  EXPECT_FALSE(winterRef.alive());
  EXPECT_NE(findObject("winter-root"), nullptr);
}

TEST_F(Scenes, StaticsSurviveLoadsUntilTheirOwnerResetsThem) {
  engine->loadSceneNow(7);
  RaceState::laps = 3;
  engine->loadScene(3);
  frames(1);
  EXPECT_EQ(RaceState::laps, 3);
  engine->loadScene(7);
  // Two frames are needed: the first ends with the switch to scene 7, and the second runs start()
  // on the newly built object.
  frames(2);
  EXPECT_EQ(RaceState::laps, 3);
  // The first start ran in the frame that ended by switching to scene 3, the second in the last
  // frame above.
  EXPECT_EQ(RaceState::starts, 2);  // one creation step per scene built
}

}  // namespace
}  // namespace bl
