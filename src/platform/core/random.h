#pragma once
/// Random numbers: each behaviour that draws owns one Random, made at its
/// creation step for a named purpose ("award-draw") and an owner within that
/// purpose (enemy car 2). Without a global seed the clock seeds it. Under a
/// global seed (--seed, tests) its stream comes from the seed, the purpose's
/// name, the owner and how many generators of that purpose and owner were made
/// before it since the seed was set; never from generators of other purposes,
/// so a new generator anywhere leaves every other stream alone.
///
/// Everything here is defined bit for bit (no std::hash, no std::*_distribution,
/// which differ between standard libraries): the same seed draws the same
/// numbers under any standard library.
#include <cstdint>
#include <optional>
#include <string_view>

namespace bl {

/// FNV-1a, 64 bits, over the bytes of `text`.
uint64_t stableHash(std::string_view text);
/// The splitmix64 finaliser: a bijection that spreads every input bit.
uint64_t mix64(uint64_t x);

/// A 32-bit engine's draw as a float in [0, 1): the draw over 2^32 rounded to a
/// float, or the float below 1 where that rounding reaches 1. It is the value
/// libstdc++'s uniform_real_distribution<float>(0, 1) makes of the draw, so what
/// was placed with that distribution keeps its place, now under any library.
float unitFromDraw(uint32_t draw);

/// unitFromDraw in the place of uniform_real_distribution<float>(0, 1) over a
/// std::mt19937, whose draws the standard fixes bit for bit (the scenery's
/// builders, the sky).
struct UnitDraw {
  template <class Engine>
  float operator()(Engine& engine) const {
    static_assert(Engine::min() == 0 && Engine::max() == 0xffffffffu, "one 32-bit draw a float");
    return unitFromDraw(static_cast<uint32_t>(engine()));
  }
};

class Random {
 public:
  /// A generator for `purpose` (a stable name, one constant at its call site)
  /// and `owner`, its owner's index within that purpose.
  explicit Random(std::string_view purpose, uint32_t owner = 0);
  /// A fixed stream from `seed`, whatever the global seed.
  explicit Random(uint64_t seed);

  /// The next 64 raw bits (xoshiro256**).
  uint64_t next();
  /// Integer from a to b, both included (swapped when b < a); unbiased.
  int range(int a, int b);
  /// Float in [a, b) (a when b <= a).
  float range(float a, float b);
  /// Float in [0, 1), a multiple of 2^-24.
  float value();

  static void setGlobalSeed(std::optional<uint64_t> seed);
  static std::optional<uint64_t> globalSeed();

 private:
  void seedState(uint64_t seed);
  uint32_t next32() { return static_cast<uint32_t>(next() >> 32); }

  uint64_t state_[4] = {};
};

}  // namespace bl
