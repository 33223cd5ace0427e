#include <gtest/gtest.h>

#include <cmath>

#include "platform/pathkit/lap_wrap.h"

namespace bl {
namespace {

float fmodWrap(float d, float len) {
  float r = std::fmod(d, len);
  return r < 0.0f ? r + len : r;
}

// The fast path must answer exactly what fmod does, or trajectories that depend
// on route lookups would drift from one build to the next.
TEST(LapWrap, MatchesFmodBitForBit) {
  for (float len : {1.0f, 37.25f, 1318.7f, 2999.9f, 0.5f}) {
    const float edges[] = {0.0f,
                           -0.0f,
                           len,
                           2.0f * len,
                           8.0f * len,
                           15.0f * len,
                           16.0f * len,
                           -len,
                           std::nextafter(len, 0.0f),
                           std::nextafter(16.0f * len, 0.0f),
                           1e9f,
                           -1e9f,
                           1e-30f,
                           -1e-30f};
    for (float d : edges) ASSERT_EQ(wrapIntoLength(d, len), fmodWrap(d, len)) << d << " in " << len;
    // Sweep a few laps either side with steps that land between samples.
    for (float d = -3.0f * len; d < 20.0f * len; d += len * 0.0137f + 0.01f)
      ASSERT_EQ(wrapIntoLength(d, len), fmodWrap(d, len)) << d << " in " << len;
  }
}

TEST(LapWrap, StaysInsideTheLapAndKeepsNaN) {
  for (float d : {0.0f, 99.999f, 100.0f, 250.0f, 1599.99f, 123456.0f, -0.25f})
    EXPECT_TRUE(wrapIntoLength(d, 100.0f) >= 0.0f && wrapIntoLength(d, 100.0f) <= 100.0f) << d;
  EXPECT_TRUE(std::isnan(wrapIntoLength(NAN, 100.0f)));
  EXPECT_TRUE(std::isnan(wrapIntoLength(INFINITY, 100.0f)));
}

}  // namespace
}  // namespace bl
