/*
 * Checks that draws by name stay within their inclusive range and repeat under the same global
 * seed, and that log calls are tallied by level.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace bl {
namespace {

TEST(RandomNumbers, RangesIncludeBothEndsAndGlobalSeedRepeats) {
  Random::setGlobalSeed(7);
  Random a("test-draws");
  bool seen1 = false, seen4 = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
    seen1 |= v == 1;
    seen4 |= v == 4;
  }
  EXPECT_TRUE(seen1 && seen4);
  Random::setGlobalSeed(7);
  Random b("test-draws");
  // Seeded again before each stream is made, so b and c start from the same state.
  Random::setGlobalSeed(7);
  Random c("test-draws");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(b.range(0, 1000000), c.range(0, 1000000));
  EXPECT_EQ(a.range(5, 5), 5);
}

TEST(EngineLog, CountsLinesByLevel) {
  Log::resetCounts();
  logError("a");
  logWarning("b", 1);
  logWarning("c");
  logDiag("d ", 2.5);
  auto c = Log::counts();
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[1], 2);
  EXPECT_EQ(c[2], 0);
  EXPECT_EQ(c[3], 1);
}

}  // namespace
}  // namespace bl
