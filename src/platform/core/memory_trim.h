#pragma once
/// Memory trimmers: what a module can drop and build again when the system
/// runs low on memory (a phone's low-memory warning). Each module that keeps
/// a cache registers one; the app's lifecycle handler calls trimMemory() on
/// the game thread and logs what came back. A trimmer drops only what is not
/// in use now, so nothing the player sees or hears changes.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bl {

struct TrimmedMemory {
  std::string what;  ///< "audio clips", "GPU meshes"...
  size_t bytes = 0;  ///< about how much was freed
};

/// Registers `drop` (returns the bytes it freed) under `what`; returns an id
/// for removeMemoryTrimmer.
int addMemoryTrimmer(std::string what, std::function<size_t()> drop);
void removeMemoryTrimmer(int id);
/// Runs every trimmer, in the order they were added.
std::vector<TrimmedMemory> trimMemory();

}  // namespace bl
