#pragma once
/// Random numbers: each behaviour that draws owns one Random, made at its
/// creation step and seeded from the clock. A global seed (--seed, tests) makes
/// every generator made after it reproducible: the n-th generator made gets
/// seed + n.
#include <cstdint>
#include <optional>
#include <random>

namespace bl {

class Random {
 public:
  Random();
  explicit Random(uint64_t seed) : engine_(seed) {}
  /// Integer from a to b, both included (a <= b).
  int range(int a, int b);
  /// Float in [a, b).
  float range(float a, float b);
  /// Float in [0, 1).
  float value();

  static void setGlobalSeed(std::optional<uint64_t> seed);
  static std::optional<uint64_t> globalSeed();

 private:
  std::mt19937_64 engine_;
};

}  // namespace bl
