/*
 * Seeds generators from a shared global seed plus a running count, or from the clock when no seed
 * is set, and draws numbers from them.
 */
#include "random.h"

#include <chrono>

namespace bl {

namespace {
std::optional<uint64_t> g_seed;
uint64_t g_made = 0;
}  // namespace

Random::Random() {
  if (g_seed) {
    engine_.seed(*g_seed + g_made++);
  } else {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The counter gives generators made within the same clock tick different seeds.
    engine_.seed(static_cast<uint64_t>(now) ^ (0x9E3779B97F4A7C15ull * ++g_made));
  }
}

int Random::range(int a, int b) {
  if (b < a) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(engine_);
}

float Random::range(float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(engine_);
}

float Random::value() { return range(0.0f, 1.0f); }

void Random::setGlobalSeed(std::optional<uint64_t> seed) {
  g_seed = seed;
  // Restarting the count makes setting the same seed again repeat the same series.
  g_made = 0;
}
std::optional<uint64_t> Random::globalSeed() { return g_seed; }

}  // namespace bl
