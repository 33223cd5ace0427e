#pragma once
/// The race car templates, one per model of the car catalogue (cars/car_catalogue.h).
///
/// Each call builds a fresh car at the origin, as a root object, laid out as the
/// dressing and the race expect (child indices of the root):
///   0 colliders (compound boxes)       1 wheel hubs: 4 physics wheels, each with
///   2 camera mounts ("DriverEye")        a skid audio source and WheelEffects
///   3 effects anchor  4 sound anchor   5 visual body: 0..7 body parts, 8..11 wheels
///   6 ramming sphere (inactive)          (6 tire variants each), 12 attachments
///   7 / 0 / 0 a marker hidden at the finish   (0 lights x8, 1 bullbars x5, 2 extra)
///   8..12 the award objects and my car's lock probe (scenes/combat/car_awards.h)
/// The root carries the rigid body, a small solid core collider, the vehicle
/// controller, the engine sound, the stuck check, the lap counter and either the
/// user-input driver (my car, tag "MyCarTag") or the AI driver and waypoint
/// tracker (enemy, tag "Player"), all but the lap counter switched off until the
/// race releases the cars. Tire variant 0 is shown; every light,
/// bullbar and the extra part start hidden.
#include "cars/car_template.h"
#include "platform/core/object.h"

namespace bl {

/// Whose car a template builds.
enum class CarRole { MyCar, Enemy };

/// Builds model `modelIndex` (clamped to the catalogue) for `role` in the current engine.
GameObject& buildCarTemplate(int modelIndex, CarRole role = CarRole::MyCar);
/// The template (a function building that car) for the body builders.
CarTemplate carTemplate(int modelIndex, CarRole role);
/// The templates of every model of the catalogue for `role`, by model index.
CarTemplates carTemplates(CarRole role);

}  // namespace bl
