/*
 * Adds speed times frame time to a travelled distance and poses the object there each frame. When
 * the path changes, the listener set in start() re-derives that distance from the object's
 * position, so it carries on from nearby.
 */
#include "cars/path_follower.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

PathFollower::~PathFollower() { onDestroy(); }

void PathFollower::start() {
  speed = 1.0f;
  _timer = 0.0f;
  _duration = 6.0f;
  if (PathCreator* path = pathCreator.get()) {
    listenerId_ = path->path().addChangeListener([this] { OnPathChanged(); });
    listenedPath_ = pathCreator;
  }
}

// Unsubscribes from the path subscribed to, even if pathCreator was reassigned since; clearing the
// id makes the destructor's repeat call harmless.
void PathFollower::onDestroy() {
  if (PathCreator* path = listenedPath_.get(); path && listenerId_ != 0)
    path->path().removeChangeListener(listenerId_);
  listenerId_ = 0;
  listenedPath_.reset();
}

void PathFollower::update() {
  const float t = Time::deltaTime();
  _timer += t;
  // Slow steps first, then bigger ones every 6 s once past 20 s; one per frame.
  if (speed > 0.0f && speed < 34.0f && _timer >= _duration) {
    // Speed reaches 30 at 20 s in +1 steps, then 32 at 20.5 s and 34 at 26.5 s.
    if (_duration > 20.0f) {
      speed += 2.0f;
      _duration += 6.0f;
    } else {
      speed += 1.0f;
      _duration += 0.5f;
    }
  }
  PathCreator* creator = pathCreator.get();
  if (!creator) return;
  const BezierPath& path = creator->path();

  distanceTravelled += speed * t;
  glm::vec3 p = path.pointAtDistance(distanceTravelled, endOfPathInstruction);
  // Path points below zero get a fixed height of 2.8 instead of the lift.
  const float y = p.y < 0.0f ? 2.8f : p.y + 0.8f;
  p = {p.x - marginFromCenter, y, p.z + marginFromCenter};
  transform().setPositionAndRotation(p, path.rotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower::OnPathChanged() {
  if (PathCreator* creator = pathCreator.get())
    distanceTravelled = creator->path().closestDistanceAlongPath(transform().position());
}

}  // namespace bl
