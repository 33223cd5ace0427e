#pragma once
/// GameLaunchScript: starts the ads SDK at its creation. Nothing waits for the
/// SDK's completion callback; ads requested before it come once it is ready.
#include "platform/core/behaviour.h"

namespace bl {

class GameLaunchScript : public Behaviour {
 protected:
  void start() override;
};

}  // namespace bl
