#pragma once
/// --autopilot: my car is driven by the vehicle kit's Autopilot, through the
/// same tilt reading a player gives. My car is built 0.5 s into the race, so an
/// installer waits for the body and puts the Autopilot on it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class NitroMyCarScript;
class WaypointCircuit;

/// Watches `carsBodiesChangeObject`'s CarsBodiesChangeScript and adds an
/// Autopilot on `circuit` to my car as soon as it exists, with the helpers that
/// fire its weapons and spend its nitro.
class AutopilotInstaller : public Behaviour {
 public:
  Ref<GameObject> carsBodiesChangeObject;
  Ref<WaypointCircuit> circuit;
  Ref<NitroMyCarScript> nitro;

 protected:
  void update() override;

 private:
  bool installed_ = false;
};

/// Adds an AutopilotInstaller to `host`.
void addAutopilotInstaller(GameObject& host, GameObject& carsBodiesChangeObject,
                           const Ref<WaypointCircuit>& circuit, NitroMyCarScript* nitro);

}  // namespace bl
