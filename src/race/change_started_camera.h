#pragma once
/// ChangeStartedCamera: holds references to the start cameras and the cars; it
/// has no behaviour of its own.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ChangeStartedCamera : public Behaviour {
 public:
  std::vector<Ref<GameObject>> cars = std::vector<Ref<GameObject>>(4);  ///< four empty slots
  Ref<GameObject> FlagCamera;                                           ///< the camera over the start flag
  Ref<GameObject> FlagStart;                                            ///< the start flag
};

}  // namespace bl
