// Batches of writes: all of them are stored, or none, even under SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "platform/store/prefs.h"
#include "store/child_process.h"
#include "store/store_fixture.h"

namespace bl {
namespace {

TEST_F(PrefsFile, TransactionCommitsTogetherOrNotAtAll) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  Prefs::setInt("totalScore", 100);
  {
    Prefs::Transaction t;
    Prefs::setInt("totalScore", Prefs::getInt("totalScore") - 60);
    Prefs::setInt("LCoupe_v1", 1);
    // Reads inside the batch see its pending writes.
    EXPECT_EQ(Prefs::getInt("totalScore"), 40);
    EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
    EXPECT_TRUE(t.commit());
    EXPECT_TRUE(t.commit()) << "a second commit answers the first";
  }
  {
    Prefs::Transaction abandoned;
    Prefs::setInt("totalScore", 0);
    Prefs::setFloat("bestTenths", 1.5f);
  }
  EXPECT_FALSE(Prefs::transaction([] {
    Prefs::Transaction inner;
    Prefs::setInt("Pickup_v1", 1);
    inner.rollback();  // an inner batch given up spoils the outer one
    Prefs::setInt("totalScore", 7);
  }));
  EXPECT_TRUE(Prefs::transaction([] {
    Prefs::Transaction inner;
    Prefs::setInt("Minibus_v1", 1);
    EXPECT_TRUE(inner.commit());
  }));
  // What is on disk after a reopen is exactly the committed batches.
  Prefs::close();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("totalScore"), 40);
  EXPECT_EQ(Prefs::getInt("LCoupe_v1"), 1);
  EXPECT_EQ(Prefs::getInt("Pickup_v1"), 0);
  EXPECT_EQ(Prefs::getInt("Minibus_v1"), 1);
  EXPECT_EQ(Prefs::getFloat("bestTenths"), 0.0f);
  // Write-through is unchanged outside a batch.
  Prefs::setInt("GameMode", 1);
  Prefs::close();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("GameMode"), 1);
}

TEST_F(PrefsFile, TransactionOutlivingItsStoreIsDropped) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  auto t = std::make_unique<Prefs::Transaction>();
  Prefs::setInt("totalScore", 9);
  Prefs::close();
  EXPECT_FALSE(t->commit());
  t.reset();
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("totalScore"), 0);
  Prefs::setInt("totalScore", 3);  // the store works normally afterwards
  EXPECT_EQ(Prefs::getInt("totalScore"), 3);
}

// A child commits batches that keep "a" + "b" at zero and reports each commit;
// killed at any moment, the file holds a whole batch, never half of one.
TEST_F(PrefsFile, KilledTransactionLeavesNoHalfBatch) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Prefs::close();
    const int32_t last = test::killWriterAfter(30 + 23 * round, [&](int32_t i) {
      if (i == 1) Prefs::open(dir_.string());
      Prefs::Transaction t;
      Prefs::setInt("a", i);
      Prefs::setInt("b", -i);
      Prefs::setInt("c", i);
      return t.commit();
    });
    ASSERT_GT(last, 0) << "the child never committed, or was not killed";
    ASSERT_TRUE(Prefs::open(dir_.string()));
    EXPECT_TRUE(Prefs::movedAsidePath().empty());
    int32_t a = Prefs::getInt("a");
    EXPECT_GE(a, last);
    EXPECT_EQ(Prefs::getInt("b"), -a);
    EXPECT_EQ(Prefs::getInt("c"), a);
  }
}

TEST_F(PrefsFile, NumbersSaturateInsteadOfWrapping) {
  ASSERT_TRUE(Prefs::open(dir_.string()));
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  Prefs::setInt("totalScore", kMax - 10);
  EXPECT_EQ(Prefs::addInt("totalScore", 500), kMax);
  EXPECT_EQ(Prefs::addInt("totalScore", -kMax), 0);
  EXPECT_EQ(Prefs::addInt("debt", int64_t{kMin} - 5), kMin);
  // Values another tool stored beyond int32 read as the nearest limit.
  Prefs::close();
  ASSERT_TRUE(
      sql("UPDATE prefs SET value = 3000000000 WHERE key = 'totalScore';"
          "INSERT INTO prefs VALUES('low', 0, -9000000000);"
          "INSERT INTO prefs VALUES('huge', 0, 1e300);"));
  ASSERT_TRUE(Prefs::open(dir_.string()));
  EXPECT_EQ(Prefs::getInt("totalScore"), kMax);
  EXPECT_EQ(Prefs::getInt("low"), kMin);
  EXPECT_EQ(Prefs::getInt("huge"), kMax);
  EXPECT_EQ(std::get<int32_t>(Prefs::all().at("totalScore")), kMax);
  EXPECT_EQ(Prefs::addInt("totalScore", 1), kMax);
}

}  // namespace
}  // namespace bl
