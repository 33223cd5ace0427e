#pragma once
/// BezierPath: a smooth path made of cubic Bezier segments, open or closed.
///
/// Control points are stored as anchor, handle, handle, anchor, handle, handle, ...
/// An open path with n anchors has 3(n-1)+1 points; a closed one has 3n (the last
/// segment runs from the last anchor back to the first). Queries by distance use an
/// evenly spaced lookup table built when the path changes, so they cost a binary
/// search and a lerp. Distances are in metres along the path.
///
/// Every edit bumps version() and calls the change listeners, so followers can
/// re-seat themselves on the edited path.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace bl {

/// What a distance past either end of the path means.
enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };

class BezierPath {
 public:
  /// An empty path (length 0; every query answers the origin).
  BezierPath() = default;
  /// From raw control points (see the layout above); spacing of the lookup table in metres.
  BezierPath(std::vector<glm::vec3> controlPoints, bool closed, float spacing = 0.5f);
  /// A smooth path through `anchors`; handles follow the neighbours (Catmull-Rom like),
  /// `smoothness` 0..1 scales the handle length.
  static BezierPath throughPoints(const std::vector<glm::vec3>& anchors, bool closed, float smoothness = 0.5f,
                                  float spacing = 0.5f);

  BezierPath(const BezierPath& other);
  BezierPath& operator=(const BezierPath& other);

  bool isClosed() const { return closed_; }
  const std::vector<glm::vec3>& controlPoints() const { return points_; }
  int anchorCount() const;
  int segmentCount() const;
  glm::vec3 anchor(int index) const { return points_[static_cast<size_t>(index) * 3]; }

  /// Replaces every control point; notifies listeners.
  void setControlPoints(std::vector<glm::vec3> controlPoints, bool closed);
  /// Moves one anchor and its two handles with it; notifies listeners.
  void moveAnchor(int index, glm::vec3 position);
  /// Opens or closes the path, keeping the anchors; notifies listeners.
  void setClosed(bool closed);

  /// Total length in metres.
  float length() const { return length_; }
  /// Point on the Bezier curve of segment `segment` at parameter t 0..1.
  glm::vec3 segmentPoint(int segment, float t) const;

  /// Point at `distance` metres from the start.
  glm::vec3 pointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Unit tangent (direction of travel along the path) at `distance`.
  glm::vec3 directionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Rotation whose +Z follows the path's tangent with +Y as near world up as it can.
  glm::quat rotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// Distance from the start (0..length) of the path point nearest to `position`.
  float closestDistanceAlongPath(glm::vec3 position) const;
  /// Same, searching only the stretch [from, to] (metres, may pass the ends of a
  /// closed path); the answer is in 0..length.
  float closestDistanceInRange(glm::vec3 position, float from, float to) const;
  /// Same answer, found faster when `hint` (metres, like `from` and `to`) lies
  /// near it, e.g. where a tracked point was a step ago; a NaN hint is no hint.
  float closestDistanceInRange(glm::vec3 position, float from, float to, float hint) const;
  /// Turns any distance into 0..length by the end-of-path rule.
  float mapDistance(float distance, EndOfPathInstruction end) const;

  /// The evenly spaced lookup table: points and their distances from the start.
  const std::vector<glm::vec3>& samplePoints() const { return samples_; }
  const std::vector<float>& sampleDistances() const { return sampleDist_; }

  /// Grows by one on every edit.
  uint64_t version() const { return version_; }
  /// Registers a callback run after every edit; returns an id for removal.
  int addChangeListener(std::function<void()> listener);
  void removeChangeListener(int id);

 private:
  void rebuild();
  void notify();
  struct Located {
    size_t index;  // sample before the distance
    float frac;    // 0..1 towards the next sample
  };
  Located locate(float mapped) const;

  std::vector<glm::vec3> points_;
  bool closed_ = false;
  float spacing_ = 0.5f;
  float length_ = 0.0f;
  std::vector<glm::vec3> samples_;
  std::vector<float> sampleDist_;
  // Unit tangent of each sample, kept with the table: direction queries are hot.
  std::vector<glm::vec3> tangents_;
  // Each segment's step to the next sample (xyz) and its squared length (w), for
  // the nearest-point searches.
  std::vector<glm::vec4> spans_;
  // Bounding spheres of runs of kBlockSegments segments, so nearest-point
  // searches skip runs that cannot beat the best found so far.
  static constexpr size_t kBlockSegments = 16;
  std::vector<glm::vec4> blocks_;  // centre xyz, radius w
  // The same for runs of kChunkSegments inside a block that is not ruled out.
  static constexpr size_t kChunkSegments = 4;
  std::vector<glm::vec4> chunks_;
  void buildTables();
  uint64_t version_ = 0;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace bl
