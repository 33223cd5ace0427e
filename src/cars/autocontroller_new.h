#pragma once
/// AutocontrollerNew: spins its object about its own x axis at 90 degrees a second.
#include "platform/core/behaviour.h"

namespace bl {

class AutocontrollerNew : public Behaviour {
 protected:
  void update() override;
};

}  // namespace bl
