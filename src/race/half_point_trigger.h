#pragma once
/// HalfPointTrigger: a gate halfway round the lap. When my car passes it, the
/// lap-complete gate comes on and this half-point gate goes off.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class HalfPointTrigger : public Behaviour {
 public:
  Ref<GameObject> halfPoinTriggerObject;      ///< switched off when my car passes
  Ref<GameObject> LapCompleteTriggerObject;   ///< switched on when my car passes

  void onTriggerEnter(const TriggerContact& contact) override;
};

}  // namespace bl
