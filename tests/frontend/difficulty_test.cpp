// The difficulty setting: its one table, the stored choice (Normal when absent
// or damaged), a run's override, and the settings screen's row.
#include "shared/difficulty.h"

#include "frontend/difficulty_panel.h"
#include "frontend_fixture.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "scenes/menu_scenes.h"
#include "shared/store_keys.h"

namespace bl::test {
namespace {

// The override and the stored choice are reached through free functions and not through an object
// the fixture owns, so an override set in one test could still decide current() in the next. It is
// cleared before the base teardown runs.
class DifficultyTest : public FrontendTest {
 protected:
  void TearDown() override {
    difficulty::clearOverride();
    FrontendTest::TearDown();
  }
};

TEST_F(DifficultyTest, NamesAndStoredValuesRoundTripAndAbsentOrBadOnesReadNormal) {
  EXPECT_EQ(difficulty::stored(), Difficulty::normal) << "nothing stored yet";
  EXPECT_EQ(difficulty::current(), Difficulty::normal);
  for (const DifficultyRow& row : difficulty::rows()) {
    EXPECT_EQ(difficulty::parse(row.name), row.level);
    EXPECT_STREQ(difficulty::name(row.level), row.name);
    difficulty::choose(row.level);
    EXPECT_EQ(Prefs::getInt(keys::Difficulty), static_cast<int>(row.level));
    EXPECT_EQ(difficulty::current(), row.level);
  }
  // Matching is exact: a capital or a trailing space is enough to fail. parse() reports failure
  // and does not fall back to Normal; that fallback belongs to stored().
  for (const char* bad : {"", "insane", "Hard", "normal "}) EXPECT_FALSE(difficulty::parse(bad)) << bad;
  for (int bad : {0, -1, 4, 99}) {
    Prefs::setInt(keys::Difficulty, bad);
    EXPECT_EQ(difficulty::stored(), Difficulty::normal) << bad;
  }
}

TEST_F(DifficultyTest, ARunsOverrideWinsOverTheStoreAndIsNotStored) {
  difficulty::choose(Difficulty::easy);
  difficulty::setCurrent(Difficulty::hard);
  EXPECT_EQ(difficulty::current(), Difficulty::hard);
  // Addresses are compared, not values: both calls must refer to the same entry of the one table,
  // so returning a copy from either would fail here.
  EXPECT_EQ(&difficulty::currentRow(), &difficulty::row(Difficulty::hard));
  EXPECT_EQ(difficulty::stored(), Difficulty::easy);
}

TEST_F(DifficultyTest, EachStepUpIsFasterSharperAndQuicker) {
  const auto rows = difficulty::rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].level, Difficulty::easy);
  EXPECT_EQ(rows[1].level, Difficulty::normal);
  EXPECT_EQ(rows[2].level, Difficulty::hard);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GT(rows[i].pace, rows[i - 1].pace) << rows[i].name;
    EXPECT_LT(rows[i].aimErrorMetres, rows[i - 1].aimErrorMetres) << rows[i].name;
    // Neighbouring levels may share a reaction time, whereas pace and aim error must differ
    // strictly at each step.
    EXPECT_LE(rows[i].reactionSeconds, rows[i - 1].reactionSeconds) << rows[i].name;
  }
  for (const DifficultyRow& row : rows) {
    EXPECT_GT(row.aimErrorMetres, 0.0f) << row.name << ": even Hard misses sometimes";
    EXPECT_GT(row.reactionSeconds, 0.0f) << row.name;
  }
}

TEST_F(DifficultyTest, TheSettingsRowStoresTheChoiceAndMarksIt) {
  sceneTable().setBuilder(3, [](Engine& e) { buildSettingsScene(e); });
  engine->loadSceneNow(3);
  step(2);
  // A missing object also gives false, so a false result alone proves little. Each of the two
  // marks is therefore expected to be true once, Normal's before the click and Hard's after it.
  auto mark = [&](const char* name) {
    GameObject* m = nullptr;
    for (GameObject* o : engine->allObjects())
      if (o->name() == name) m = o;
    return m && m->activeSelf();
  };
  EXPECT_TRUE(mark("DifficultyNormalBtnChosen")) << "Normal is the default";
  EXPECT_FALSE(mark("DifficultyHardBtnChosen"));
  GameObject* hard = engine->find("DifficultyHardBtn");
  ASSERT_NE(hard, nullptr);
  // No frame is stepped between the click and the checks, so the click itself has to store the
  // choice and switch both marks.
  hard->getComponent<Button>()->click();
  EXPECT_EQ(Prefs::getInt(keys::Difficulty), static_cast<int>(Difficulty::hard));
  EXPECT_TRUE(mark("DifficultyHardBtnChosen"));
  EXPECT_FALSE(mark("DifficultyNormalBtnChosen"));
}

}  // namespace
}  // namespace bl::test
