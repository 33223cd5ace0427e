#pragma once
/// ActiveLapCompleteScript: when my car passes, this gate and `cubePointObject`
/// both go off.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class ActiveLapCompleteScript : public Behaviour {
 public:
  Ref<GameObject> cubePointObject;  ///< switched off with this gate

  void onTriggerEnter(const TriggerContact& contact) override;
};

}  // namespace bl
