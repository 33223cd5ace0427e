#pragma once
/// ReActivateAwardObjectsScript: a trigger across the road at a group of four
/// award boxes. Eight seconds after the first car passes it, every box of the
/// group is shown again, caught or not. Only car colliders two levels below a
/// car's root (the compound boxes) count.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class ReActivateAwardObjectsScript : public Behaviour {
 public:
  /// Seconds from the first car through to the group showing again.
  static constexpr float kDelay = 8.0f;

  Ref<GameObject> award1, award2, award3, award4;
  /// A re-activation of the group is pending.
  bool FirstTriggerHappened = false;

  void onTriggerEnter(const TriggerContact& contact) override;

 private:
  Sequence reactivate();
};

}  // namespace bl
