#include "random.h"

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace bl {

namespace {

std::optional<uint64_t> g_seed;
// Generators made under the current seed, by purpose and owner.
std::map<std::pair<std::string, uint32_t>, uint32_t>& generations() {
  static std::map<std::pair<std::string, uint32_t>, uint32_t> made;
  return made;
}
// Clock-seeded generators made in one clock tick still differ.
uint64_t g_clockMade = 0;

uint64_t rotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

uint64_t stableHash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

uint64_t mix64(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

float unitFromDraw(uint32_t draw) {
  // Scaling by 2^-32 is exact; only the float rounding of the draw can reach 1.
  const float r = static_cast<float>(draw) / 4294967296.0f;
  return r >= 1.0f ? std::nextafter(1.0f, 0.0f) : r;
}

Random::Random(std::string_view purpose, uint32_t owner) {
  const uint64_t name = stableHash(purpose);
  if (g_seed) {
    const uint32_t generation = generations()[{std::string(purpose), owner}]++;
    uint64_t s = mix64(*g_seed);
    s = mix64(s ^ name);
    s = mix64(s ^ ((static_cast<uint64_t>(owner) << 32) | generation));
    seedState(s);
  } else {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seedState(mix64(static_cast<uint64_t>(now) ^ name) ^ mix64(owner + (++g_clockMade << 32)));
  }
}

Random::Random(uint64_t seed) { seedState(seed); }

void Random::seedState(uint64_t seed) {
  // The state is four successive splitmix64 outputs, as xoshiro's authors advise;
  // they are never all zero.
  for (uint64_t& word : state_) {
    seed += 0x9E3779B97F4A7C15ull;
    word = mix64(seed);
  }
}

uint64_t Random::next() {
  const uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotateLeft(state_[3], 45);
  return result;
}

int Random::range(int a, int b) {
  if (b < a) std::swap(a, b);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  if (span > UINT32_MAX) return static_cast<int>(static_cast<int64_t>(a) + next32());
  // Lemire's multiply-and-reject: the high word of x * span is uniform on
  // [0, span) once the low words below 2^32 mod span are thrown back.
  const auto bound = static_cast<uint32_t>(span);
  uint64_t product = static_cast<uint64_t>(next32()) * bound;
  if (static_cast<uint32_t>(product) < bound) {
    const uint32_t threshold = (0u - bound) % bound;
    while (static_cast<uint32_t>(product) < threshold) product = static_cast<uint64_t>(next32()) * bound;
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

float Random::value() { return static_cast<float>(next() >> 40) * 0x1p-24f; }

float Random::range(float a, float b) {
  if (b <= a) return a;
  // One rounding, the same on every compiler (no contraction choice left).
  const float r = std::fma(b - a, value(), a);
  return r < b ? r : std::nextafter(b, a);
}

void Random::setGlobalSeed(std::optional<uint64_t> seed) {
  g_seed = seed;
  generations().clear();
}
std::optional<uint64_t> Random::globalSeed() { return g_seed; }

}  // namespace bl
