#pragma once
/// The store's values in layers: the file, the writes it has not taken yet, the
/// open transaction's. A layer sets a value outright, or adds to whatever the
/// layer below holds, so money earned in this run is added to the money in the
/// file when the write reaches it, even if another copy of the game changed the
/// file meanwhile. Internal to the store.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bl::prefs_file {

enum Kind { kInt = 0, kFloat = 1 };

struct Entry {
  Kind kind = kInt;
  double value = 0;           ///< the value set (when `adds` is empty)
  std::vector<int64_t> adds;  ///< additions to the value below, in order, each saturating
  bool relative() const { return !adds.empty(); }
};
using Entries = std::map<std::string, Entry>;

/// A stored number as int32: the nearest limit beyond the range, 0 for NaN.
int32_t clampToInt32(double v);

/// `top` over `below` (nullopt: absent). A relative `top` adds to an int below,
/// and to 0 when below is absent or a float (which reads as 0 as an int).
Entry layered(const std::optional<Entry>& below, const Entry& top);

/// Adds `delta` to `key` in `layer`.
void addTo(Entries& layer, const std::string& key, int64_t delta);

/// Lays every entry of `top` over `below` (a committed batch onto the writes
/// waiting for the file).
void layOver(Entries& below, const Entries& top);

}  // namespace bl::prefs_file
