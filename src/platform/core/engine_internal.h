#pragma once
// What the parts of the engine (engine.cpp, engine_*.cpp) share; not for use
// outside the core.
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine.h"

namespace bl {

struct Engine::SequenceRecord {
  SequenceId id = 0;
  Behaviour* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Sequence::Handle handle;
  bool stopped = false;
  bool running = false;
};

namespace engine_detail {

constexpr double kWaitEpsilon = 1e-6;  // 1/60 s sums fall a hair short of round waits
constexpr double kForever = std::numeric_limits<double>::infinity();

/// Tag index, kept out of the header: tag -> objects in creation order.
struct TagIndex {
  std::unordered_map<std::string, std::vector<GameObject*>> byTag;
};
/// The tag index of each engine alive.
std::unordered_map<const Engine*, TagIndex>& tagIndices();

/// Steady wall-clock seconds.
double wallNow();

}  // namespace engine_detail
}  // namespace bl
