/*
 * Combines layers of stored values: an outright entry replaces what lies below, while a relative
 * one carries its additions along until there is a value to add them to. addTo() and layOver()
 * fold changes into a layer, calling layered() where an outright value is already there.
 */
#include "layered_values.h"

#include <algorithm>
#include <limits>

namespace bl::prefs_file {

int32_t clampToInt32(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  // Only NaN differs from itself; clamp would let it through, and converting it to an integer is
  // undefined.
  if (v != v) return 0;
  return static_cast<int32_t>(std::clamp(v, lo, hi));
}

namespace {

int32_t saturatingAdd(int32_t value, int64_t delta) {
  // |delta| beyond 2^33 saturates the same as 2^33 would, and cannot overflow.
  constexpr int64_t far = int64_t{1} << 33;
  const int64_t sum = value + std::clamp(delta, -far, far);
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

Entry layered(const std::optional<Entry>& below, const Entry& top) {
  if (!top.relative()) return top;
  int32_t v = below && below->kind == kInt ? clampToInt32(below->value) : 0;
  // Each addition saturates in turn, so the list is never summed up: 2147483647 with +5 then -5
  // ends at 2147483642, not back where it began.
  for (int64_t d : top.adds) v = saturatingAdd(v, d);
  return Entry{kInt, static_cast<double>(v), {}};
}

void addTo(Entries& layer, const std::string& key, int64_t delta) {
  auto it = layer.find(key);
  Entry add{kInt, 0, {delta}};
  if (it == layer.end())
    layer.emplace(key, std::move(add));
  else if (it->second.relative())
    it->second.adds.push_back(delta);
  else
    it->second = layered(it->second, add);
}

void layOver(Entries& below, const Entries& top) {
  for (const auto& [key, e] : top) {
    auto it = below.find(key);
    if (it == below.end() || !e.relative())
      below[key] = e;
    else if (it->second.relative())
      it->second.adds.insert(it->second.adds.end(), e.adds.begin(), e.adds.end());
    else
      it->second = layered(it->second, e);
  }
}

}  // namespace bl::prefs_file
