#pragma once
/// The combat side of a car template: the award objects and the behaviours the
/// award logic relies on. Call it on a car root laid out as car_templates.h
/// describes (child 6 the ramming sphere, 7 the finish marker), before the
/// root's crash sound is added: it adds the root's first audio source (the
/// nitro whoosh an enemy's boost plays), so the crash sound is the second.
///
/// Children added (award index in brackets):
///   8  "MachineGunAward" [0] -> "GunMount" -> "MachineGun" (BulletCreateScript,
///      firing loop, two muzzle flashes): twin barrels on the roof
///   9  "RocketLauncherAward" [1] -> "RocketLauncher" (RocketCreateScript,
///      launch sound, muzzle flash): a rocket pod on the roof
///   10 "SideRocketsAward" [2] -> "SideRocketLauncher" (RightRocketCreateScript,
///      launch sound): pods on both flanks
///   6  the ramming sphere [3] (gets a RamSphereContact)
///   11 "NitroAward" [4]: nitro bottles on the tail
///   12 "LockProbe": LockTargetScript naming "RocketLauncher" (an enemy's keeps its own lock)
/// Root: PickedRandomAwardScript (waits for the first box), HitSphereScript
/// (enabled by the sphere award), CarStun. All award objects start hidden.
#include "platform/core/object.h"
#include "scenes/cars/car_shape.h"

namespace bl {

void addCarCombat(GameObject& root, bool myCar, const CarShape& shape);

}  // namespace bl
