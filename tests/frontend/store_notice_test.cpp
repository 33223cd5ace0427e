// The main menu tells the player when progress is not being saved: the store's
// own line goes only to the log.
#include <sqlite3.h>

#include <filesystem>

#include "frontend/store_notice.h"
#include "frontend_fixture.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "scenes/main_menu_scene.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

class StoreNotice : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    dir_ = fs::temp_directory_path() / ("bl_store_notice_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sceneTable().setBuilder(0, [](Engine& e) { buildMainMenuScene(e); });
  }
  void TearDown() override {
    Prefs::close();
    fs::remove_all(dir_);
    FrontendTest::TearDown();
  }
  /// The text of the main menu's notice, or nullptr when it shows none.
  const Text* menuNotice() {
    engine->loadSceneNow(0);
    step();
    GameObject* o = engine->find("StoreNotice");
    return o ? o->getComponent<Text>() : nullptr;
  }
  fs::path dir_;
};

TEST_F(StoreNotice, NoneWhileSaving) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(menuNotice(), nullptr);
}

TEST_F(StoreNotice, AStoreThatCannotBeUsedIsSaidOnTheMainMenu) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  Prefs::close();
  const std::string file = (dir_ / "prefs.db").string();
  {
    // A journal that is a folder: the file is read, its writes wait.
    SCOPED_TRACE("journal that is a folder");
    fs::create_directory(file + "-wal");
    Prefs::open(dir_.string(), 0.1);
    ASSERT_EQ(Prefs::status(), Prefs::Status::Retrying);
    const Text* notice = menuNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->text().find("keeps trying"), std::string::npos) << notice->text();
    Prefs::close();
    fs::remove(file + "-wal");
  }
  {
    // Another program holds the file: nothing can be read, the run plays in memory.
    SCOPED_TRACE("locked by another program");
    sqlite3* holder = nullptr;
    sqlite3_open(file.c_str(), &holder);
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    Prefs::open(dir_.string(), 0.1);
    EXPECT_EQ(Prefs::status(), Prefs::Status::NotSaving);
    const Text* notice = menuNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->text().find("not being saved"), std::string::npos) << notice->text();
    Prefs::close();
    sqlite3_close(holder);
  }
}

TEST(StoreNoticeText, SaysWhatHappenedToTheSaveFile) {
  EXPECT_EQ(storeNoticeText(Prefs::Status::Saving, ""), "");
  EXPECT_EQ(storeNoticeText(Prefs::Status::Memory, ""), "");
  EXPECT_NE(storeNoticeText(Prefs::Status::Retrying, "").find("keeps trying"), std::string::npos);
  EXPECT_NE(storeNoticeText(Prefs::Status::Saving, "/d/prefs.db.corrupt-1").find("kept aside"),
            std::string::npos);
}

}  // namespace
}  // namespace bl::test
