// The random numbers are the game's own, bit for bit: golden values catch a
// change of the hash, the generator or a draw; and a generator for one purpose
// draws the same whatever other generators were made around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/random.h"

namespace bl {
namespace {

std::vector<int> draws(Random& r, int a, int b, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.range(a, b));
  return out;
}

TEST(RandomGolden, HashMixGeneratorAndDrawsKeepTheirValues) {
  // FNV-1a's published vectors, and splitmix64's first output from seed 0.
  EXPECT_EQ(stableHash(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(stableHash("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(stableHash("foobar"), 0x85944171f73967e8ull);
  EXPECT_EQ(mix64(0x9E3779B97F4A7C15ull), 0xe220a8397b1dcdafull);

  Random raw(1234);
  EXPECT_EQ(raw.next(), 0x0bab45d9a0e3ae53ull);
  EXPECT_EQ(raw.next(), 0xd7c640660c19433eull);
  EXPECT_EQ(raw.next(), 0xb0dedaa0d09a6691ull);
  EXPECT_EQ(raw.next(), 0xdec9f41b58ec86ebull);

  Random digits(1234);
  EXPECT_EQ(draws(digits, 0, 9, 12), (std::vector<int>{0, 8, 6, 8, 1, 8, 4, 2, 5, 6, 5, 2}));
  Random signedDraws(1234);
  EXPECT_EQ(draws(signedDraws, -3, 3, 8), (std::vector<int>{-3, 2, 1, 3, -3, 3, 0, -2}));
  Random whole(5);
  EXPECT_EQ(draws(whole, INT_MIN, INT_MAX, 3), (std::vector<int>{-908766856, 438440282, 642298316}));

  // value() is the top 24 bits over 2^24, exactly.
  Random unit(99);
  for (int top : {5850279, 9462350, 6345387, 14355056}) EXPECT_EQ(unit.value(), static_cast<float>(top) * 0x1p-24f);
  Random pace(99);
  EXPECT_EQ(pace.range(0.93f, 1.0f), 0x1.e8a854p-1f);  // 0.95440924
  EXPECT_EQ(pace.range(-2.0f, 2.0f), 0x1.0624ep-2f);  // 0.25600052

  // A purpose's stream under a seed: the seed, the name, the owner and the generation.
  Random::setGlobalSeed(7);
  Random award("award-draw", 2);
  EXPECT_EQ(draws(award, 0, 4, 12), (std::vector<int>{2, 3, 0, 0, 3, 1, 4, 1, 3, 2, 3, 3}));
  Random awardAgain("award-draw", 2);
  EXPECT_EQ(draws(awardAgain, 0, 4, 12), (std::vector<int>{2, 4, 4, 1, 0, 4, 3, 4, 2, 2, 4, 3}));
  Random models("enemy-models");
  EXPECT_EQ(draws(models, 0, 4, 12), (std::vector<int>{0, 2, 3, 0, 4, 2, 2, 2, 0, 2, 2, 0}));
  Random::setGlobalSeed(std::nullopt);
}

// What a purpose draws under a seed, after `before` made its generators.
std::vector<int> streamOf(const std::string& purpose, uint32_t owner, const std::function<void()>& before) {
  Random::setGlobalSeed(21);
  before();
  Random r(purpose, owner);
  auto out = draws(r, 0, 1000, 40);
  Random::setGlobalSeed(std::nullopt);
  return out;
}

TEST(RandomStreams, AGeneratorForOnePurposeLeavesTheOthersAlone) {
  const std::vector<int> alone = streamOf("award-draw", 1, [] {});
  struct Case {
    const char* what;
    std::function<void()> before;
  };
  const std::vector<Case> cases = {
      {"a generator of a new purpose", [] { Random("new-behaviour").next(); }},
      {"the same purpose for other owners",
       [] {
         for (uint32_t owner : {0u, 2u, 3u}) Random("award-draw", owner).range(0, 4);
       }},
      {"many generators of other purposes, drawn from",
       [] {
         for (const char* p : {"enemy-models", "enemy-dressing", "ai-line", "camera-shake"}) {
           Random r(p);
           for (int i = 0; i < 50; ++i) r.value();
         }
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(streamOf("award-draw", 1, c.before), alone) << c.what;

  // What does change a stream: the seed, the purpose, the owner, and a second
  // generator of the same purpose and owner (the next race's, say).
  EXPECT_NE(streamOf("award-draw", 2, [] {}), alone);
  EXPECT_NE(streamOf("award-draws", 1, [] {}), alone);
  EXPECT_NE(streamOf("award-draw", 1, [] { Random("award-draw", 1); }), alone);
  Random::setGlobalSeed(22);
  Random otherSeed("award-draw", 1);
  EXPECT_NE(draws(otherSeed, 0, 1000, 40), alone);
  Random::setGlobalSeed(std::nullopt);
}

TEST(RandomStreams, WithoutASeedTwoGeneratorsOfOnePurposeDiffer) {
  Random::setGlobalSeed(std::nullopt);
  Random a("camera-shake"), b("camera-shake");
  EXPECT_NE(draws(a, 0, 1000000, 8), draws(b, 0, 1000000, 8));
}

TEST(RandomDraws, RangesKeepTheirEndsAndAreEven) {
  Random r(3);
  struct Case {
    int a, b, low, high;
  };
  for (Case c : std::vector<Case>{{1, 4, 1, 4}, {4, 1, 1, 4}, {-5, -2, -5, -2}, {5, 5, 5, 5}, {0, 2, 0, 2}}) {
    std::vector<int> counts(static_cast<size_t>(c.high - c.low + 1));
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
      const int v = r.range(c.a, c.b);
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      ++counts[static_cast<size_t>(v - c.low)];
    }
    const double expected = static_cast<double>(n) / static_cast<double>(counts.size());
    for (int k : counts) EXPECT_NEAR(k, expected, expected * 0.05) << c.a << ".." << c.b;
  }
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.range(0.93f, 1.0f);
    ASSERT_GE(v, 0.93f);
    ASSERT_LT(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, 0.931f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(r.range(3.0f, 1.0f), 3.0f);
}

// An engine that hands out chosen 32-bit values, to reach the top of the range.
struct FixedDraws {
  using result_type = uint32_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }
  result_type value = 0;
  result_type operator()() { return value; }
};

// The scenery was placed with the standard float distribution on this
// library; unitFromDraw keeps every value of it.
TEST(RandomDraws, UnitFromDrawIsWhatThisLibrarysDistributionMakes) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  FixedDraws fixed;
  for (uint32_t v : {0u, 1u, 255u, 0x00ffffffu, 0x01000001u, 0x7fffffffu, 0x80000000u, 0xffffff7fu, 0xffffff80u,
                     0xfffffffeu, 0xffffffffu}) {
    fixed.value = v;
    const float want = unit(fixed);
    EXPECT_EQ(unitFromDraw(v), want) << "draw " << v;
    EXPECT_LT(unitFromDraw(v), 1.0f);
  }
  std::mt19937 a(12345), b(12345);
  for (int i = 0; i < 200000; ++i) {
    const float want = unit(a);
    ASSERT_EQ(unitFromDraw(static_cast<uint32_t>(b())), want) << "draw number " << i;
  }
}

}  // namespace
}  // namespace bl
