#pragma once
/// How an AI car picks what to shoot at and where to point: the nearest car
/// ahead in a cone, and the lead on a moving target. The pure forms take
/// positions and velocities so they are tested without a scene; the scene
/// form gathers the race's cars.
#include <glm/glm.hpp>
#include <optional>
#include <span>

#include "platform/core/object.h"

namespace bl {

class Random;

/// A cone looking forward from a point: its reach, the radius it has at its
/// apex (a car that close to the line is in it whatever the angle) and its
/// half-angle.
struct SightCone {
  float range = 5000.0f;     ///< m
  float radius = 5.0f;       ///< m
  float halfAngleDegrees = 12.0f;
};

/// Whether `point` lies in the cone from `origin` looking along unit `forward`:
/// ahead, within reach, and no further off the line than the apex radius or
/// the half-angle allows.
bool inSightCone(glm::vec3 origin, glm::vec3 forward, const SightCone& cone, glm::vec3 point);

/// Index of the nearest of `points` in the cone, or -1.
int nearestInSightCone(glm::vec3 origin, glm::vec3 forward, const SightCone& cone,
                       std::span<const glm::vec3> points);

/// The unit direction in which a projectile leaving `from` at `speed` (m/s,
/// in a straight line) meets a target now at `target` moving at the constant
/// `targetVelocity`; nullopt when it cannot catch it.
std::optional<glm::vec3> leadDirection(glm::vec3 from, glm::vec3 target, glm::vec3 targetVelocity, float speed);

/// A random miss: an offset (m) from the point aimed at, each axis normally
/// spread by `spreadMetres` (cut at three times it).
glm::vec3 aimErrorOffset(float spreadMetres, Random& random);

/// The nearest other car (not `self`) whose root lies in the cone, by the
/// race's tags; nullptr when none does.
GameObject* nearestCarInSight(const GameObject& self, glm::vec3 origin, glm::vec3 forward, const SightCone& cone);

}  // namespace bl
