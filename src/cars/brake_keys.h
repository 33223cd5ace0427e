#pragma once
/// BrakeKeys: the brake and back buttons from the keyboard and a gamepad, with
/// the touch buttons' meaning (held to brake, held to reverse): button "Brake"
/// (Down, S, pad X) and button "Reverse" (R, pad left shoulder). Sits beside
/// BrakeTouch on the brake controls object, so it acts once my car exists.
#include "platform/core/behaviour.h"

namespace bl {

class BrakeKeys : public Behaviour {
 protected:
  void update() override;
};

}  // namespace bl
