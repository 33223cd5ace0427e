#pragma once
/// PathCreator: holds a BezierPath on a scene object, so behaviours (path
/// followers, movers) find the path through their `pathCreator` field or
/// getComponent<PathCreator>(). Points are in world space.
#include "bezier_path.h"
#include "platform/core/behaviour.h"

namespace bl {

class PathCreator : public Behaviour {
 public:
  PathCreator() = default;
  explicit PathCreator(BezierPath path) : path_(std::move(path)) {}
  /// The path; edit it in place, listeners hear about each edit.
  BezierPath& path() { return path_; }
  const BezierPath& path() const { return path_; }

 private:
  BezierPath path_;
};

}  // namespace bl
