// The store's layers: a value set outright, or additions to the layer below,
// as a committed batch lands on writes still waiting for the file.
#include "platform/store/layered_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace bl::prefs_file {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

Entry set(double v, Kind kind = kInt) { return Entry{kind, v, {}}; }
Entry adds(std::vector<int64_t> d) { return Entry{kInt, 0, std::move(d)}; }

TEST(LayeredValues, AdditionsLandOnWhateverIsBelow) {
  const struct {
    const char* what;
    std::optional<Entry> below;
    Entry top;
    Kind kind;
    double value;
  } cases[] = {
      {"a set hides what is below", set(5), set(9), kInt, 9},
      {"added to an int", set(5000), adds({3572}), kInt, 8572},
      {"added to nothing", std::nullopt, adds({7, -2}), kInt, 5},
      {"added to a float, which reads 0 as an int", set(1.5, kFloat), adds({4}), kInt, 4},
      // Each addition saturates in turn, as addInt did one at a time.
      {"saturating in order", set(kMax - 10), adds({500, -kMax}), kInt, 0},
      {"down to the floor, then up to the ceiling", set(kMin + 1), adds({-5, int64_t{1} << 40}), kInt, kMax},
      {"below beyond int32 reads as its limit", set(9e15), adds({-1}), kInt, kMax - 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Entry e = layered(c.below, c.top);
    EXPECT_FALSE(e.relative());
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.value, c.value);
  }
}

TEST(LayeredValues, ABatchLaidOverWaitingWritesKeepsEveryAddition) {
  Entries waiting;
  addTo(waiting, "totalScore", 100);  // a race that met a lock
  waiting["GameMode"] = set(1);
  Entries batch;
  addTo(batch, "totalScore", 20);
  addTo(batch, "totalScore", 3);
  batch["GameMode"] = set(0);
  addTo(batch, "LCoupe_v1", 1);
  layOver(waiting, batch);
  // Still additions: the file (5000, say, and another copy's race) gets all three.
  EXPECT_EQ(layered(set(5000), waiting.at("totalScore")).value, 5123);
  EXPECT_EQ(waiting.at("GameMode").value, 0);
  EXPECT_EQ(layered(std::nullopt, waiting.at("LCoupe_v1")).value, 1);
  // An addition over a set becomes a set.
  addTo(waiting, "GameMode", 2);
  EXPECT_FALSE(waiting.at("GameMode").relative());
  EXPECT_EQ(waiting.at("GameMode").value, 2);
}

}  // namespace
}  // namespace bl::prefs_file
