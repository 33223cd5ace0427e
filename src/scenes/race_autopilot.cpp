/*
 * Gives my car its self-driving, firing and nitro helpers once the car exists.
 * addAutopilotInstaller stores the references, then update() looks for the car on each call until
 * it is there and installs everything once.
 */
#include "scenes/race_autopilot.h"

#include "cars/auto_nitro.h"
#include "cars/cars_bodies_change_script.h"
#include "combat/award_hud.h"
#include "platform/core/log.h"
#include "platform/vehiclekit/autopilot.h"
#include "platform/vehiclekit/waypoint_circuit.h"

namespace bl {

void AutopilotInstaller::update() {
  if (installed_ || !carsBodiesChangeObject) return;
  auto* builder = carsBodiesChangeObject->getComponent<CarsBodiesChangeScript>();
  // Not an error: the car may not be built yet, so the next update tries again.
  if (!builder || !builder->myCar) return;
  auto& pilot = builder->myCar->addComponent<Autopilot>();
  pilot.circuit = circuit;
  builder->myCar->addComponent<AutoFireScript>();
  builder->myCar->addComponent<AutoNitroScript>().nitro = nitro;
  installed_ = true;
  logInfo("autopilot drives '", builder->myCar->name(), "'");
}

void addAutopilotInstaller(GameObject& host, GameObject& carsBodiesChangeObject,
                           const Ref<WaypointCircuit>& circuit, NitroMyCarScript* nitro) {
  auto& installer = host.addComponent<AutopilotInstaller>();
  installer.carsBodiesChangeObject = &carsBodiesChangeObject;
  installer.circuit = circuit;
  // With a null pointer the handle stays empty, and AutoNitroScript is still added, holding that
  // empty handle.
  if (nitro) installer.nitro = *nitro;
}

}  // namespace bl
