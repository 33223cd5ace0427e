// The engine itself: the current engine, its clock and its systems. Objects and
// tags, removals, the loop, sequences and scene switching have their own files.
#include "engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine_internal.h"

namespace bl {

using namespace engine_detail;

namespace {
Engine* g_current = nullptr;
}  // namespace

namespace engine_detail {

std::unordered_map<const Engine*, TagIndex>& tagIndices() {
  static std::unordered_map<const Engine*, TagIndex> indices;
  return indices;
}

double wallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine_detail

Engine::Engine() : realStart_(wallNow()), previous_(g_current) {
  g_current = this;
  tagIndices()[this];
}

Engine::~Engine() {
  for (auto& o : objects_)
    if (o && !o->parent()) destroyNow(*o);
  for (auto& s : sequences_)
    if (s && s->handle) s->handle.destroy();
  sequences_.clear();
  sequenceWakeAt_.clear();
  tagIndices().erase(this);
  g_current = previous_;
}

Engine& Engine::current() {
  assert(g_current && "no engine exists");
  return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

double Engine::realTime() const { return wallNow() - realStart_; }

void Engine::addSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::removeSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace bl
