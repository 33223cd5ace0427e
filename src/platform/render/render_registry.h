#pragma once
/// Live render components, registered by their onEnable/onDisable, so the
/// renderer never walks the whole scene tree.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace bl {

class MeshRenderer;
class Camera;
class Light;

struct RenderRegistry {
  static inline std::vector<MeshRenderer*> renderers;
  static inline std::vector<Camera*> cameras;
  static inline std::vector<Light*> lights;
  /// Bumped when the set of static renderers changes; batches rebuild on change.
  static inline uint64_t staticVersion = 1;

  template <class T>
  static void add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }
};

}  // namespace bl
