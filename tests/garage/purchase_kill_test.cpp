// A purchase is one store transaction: a process killed between its two writes
// leaves the car locked and the money kept, never half a purchase.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "shared/store_keys.h"
#include "garage/car_purchase.h"
#include "platform/store/prefs.h"
#include "store/child_process.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

class PurchaseKill : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::close();
    dir = fs::temp_directory_path() / ("bl_garage_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    Prefs::close();
    fs::remove_all(dir);
  }
  /// In a child: a store holding `income`, then the purchase of the LCoupe for
  /// 10000, killed between the writes when `kill` says so.
  void purchaseInChild(bool kill) {
    const std::string where = dir.string();
    const std::string failures = inChild([&](ChildChecks& c) {
      c.expect(Prefs::open(where), "open in the child");
      Prefs::setInt(keys::TotalScore, 25000);
      storePurchase("LCoupe_v1", 10000, [kill] {
        if (kill) ::raise(SIGKILL);
      });
    });
    if (!kill)
      EXPECT_EQ(failures, "");
    else
      EXPECT_NE(failures.find("status"), std::string::npos) << "the child was to die";
  }
  fs::path dir;
};

TEST_F(PurchaseKill, APurchaseIsKeptWholeOrNotAtAll) {
  const struct {
    const char* what;
    bool killed;
    int car, money;
  } cases[] = {
      {"killed between the writes: neither is kept", true, 0, 25000},
      {"completed: both are kept", false, 1, 15000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prefs::close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    purchaseInChild(c.killed);
    ASSERT_TRUE(Prefs::open(dir.string()));
    EXPECT_EQ(Prefs::getInt("LCoupe_v1"), c.car) << "the car and its price go together";
    EXPECT_EQ(Prefs::getInt(keys::TotalScore), c.money);
  }
}

}  // namespace
}  // namespace bl::test
