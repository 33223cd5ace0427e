#pragma once
/// Small facts the combat behaviours share: which objects are cars, the car a
/// collider belongs to, the push of a hit, and sounds gated by the race's
/// sound switch.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace bl {

/// Layer 8, "not shootable": what the lock-on probe looks through (its mask is
/// -257). Bullets and rockets sit on it, and so do the drivable ground's
/// colliders (road and terrain), which a probe of radius 5 riding above the road
/// would otherwise touch at once on every slope.
inline constexpr int kNotShootableLayer = 8;
/// Rockets, which strike the ground and walls.
inline constexpr int kProjectileLayer = kNotShootableLayer;
/// Layer of the award boxes and their group triggers: they meet only cars.
inline constexpr int kAwardLayer = 9;
/// Tag of the projectiles a ramming sphere destroys.
inline constexpr std::string_view kWeaponBulletTag = "WeaponBullet";
/// Tag of the objects bullets burst on.
inline constexpr std::string_view kTrainTag = "Train";

/// My car ("MyCarTag") or an enemy car ("Player").
bool isCar(const GameObject* o);
bool isMyCar(const GameObject* o);
bool isEnemyCar(const GameObject* o);
/// Every active car of the race: the enemy cars, then my car.
std::vector<GameObject*> raceCars();
/// The car touched: `object` when it is a car, else the object carrying the
/// touched collider's body when that is a car; nullptr otherwise.
GameObject* touchedCar(GameObject* object, GameObject* body);
/// The `levels`-th ancestor (1 = parent), or nullptr.
GameObject* ancestor(const GameObject& o, int levels);
/// A push: `force` newtons along `direction` on the car's rigid body for one
/// physics step (nothing when the car has no body).
void pushCar(GameObject& car, glm::vec3 direction, float force);
/// Plays `source` if it exists, is not playing already and race sound is on.
void playIfQuiet(AudioSource* source);
/// Plays `source` (restarting it) if it exists and race sound is on.
void playGated(AudioSource* source);
/// Adds to my car's fight score (MyCarScoreScript.levelScore).
void addFightScore(int points);

}  // namespace bl
