#pragma once
/// ActiveCubePointObjectScript: when my car passes, this gate goes off and
/// `cubePointObject` comes on.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ActiveCubePointObjectScript : public Behaviour {
 public:
  Ref<GameObject> cubePointObject;  ///< switched on when my car passes

  void onTriggerEnter(const TriggerContact& contact) override;
};

}  // namespace bl
