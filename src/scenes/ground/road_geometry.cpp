/*
 * Turns the ground's road nodes into a closed centre line and a ring of evenly spaced
 * cross-sections, then answers queries by distance from that ring. The constructor does the heavy
 * work in a fixed order: centre line, node distances, curvature, then bank and racing offset,
 * which are smoothed over the whole lap before any section is stored. Later queries go through
 * sectionAt, which wraps the distance and blends two neighbouring sections. With a zero-length
 * centre line there are no sections, and sectionAt returns a default one.
 */
#include "road_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math_constants.h"
#include "platform/core/transform.h"

namespace bl {

namespace {


// fmod keeps the sign of d, so a negative remainder gets one lap added: -5 on a 100 m lap becomes
// 95.
float wrapDistance(float d, float len) {
  float r = std::fmod(d, len);
  return r < 0.0f ? r + len : r;
}

float headingOf(glm::vec3 dir) { return std::atan2(dir.x, dir.z); }

// The shortest signed turn from a to b in radians, so a curve crossing the ±180° seam gives no
// false spike: from 170° to -170° is +20°, not -340°.
float angleDelta(float a, float b) {
  float d = b - a;
  while (d > kPi) d -= kTwoPi;
  while (d < -kPi) d += kTwoPi;
  return d;
}

// Moving average over a closed list, `radius` samples each side.
std::vector<float> smoothClosed(const std::vector<float>& v, int radius) {
  int n = int(v.size());
  std::vector<float> out(v.size(), 0.0f);
  if (n == 0) return out;
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    // The double modulo keeps the index valid even when i + k is negative, so the average runs
    // across the finish line.
    for (int k = -radius; k <= radius; ++k) sum += v[size_t(((i + k) % n + n) % n)];
    out[size_t(i)] = sum / float(2 * radius + 1);
  }
  return out;
}

// Node distances grow along the road; the search for each node starts past
// the previous one so a road passing near itself cannot scramble the order.
std::vector<float> nodeDistancesAlong(const BezierPath& centre, const GroundData& data, float len) {
  std::vector<float> out;
  float prev = 0.0f;
  for (size_t i = 0; i < data.nodes.size(); ++i) {
    // Node 0 defines distance 0; later nodes are looked for at most half a lap past the previous
    // one.
    float d = i == 0 ? 0.0f : centre.closestDistanceInRange(data.nodes[i].position, prev, prev + len * 0.5f);
    // An answer over a metre behind the previous node is taken as past the finish line and gets a
    // lap added, keeping the list ascending for widthAlong.
    if (i > 0 && d < prev - 1.0f) d += len;
    out.push_back(d);
    prev = d;
  }
  return out;
}

// The road's width at distance s, mixed between the nodes either side.
float widthAlong(const GroundData& data, const std::vector<float>& nodeDistance, float len, float s) {
  size_t n = data.nodes.size();
  for (size_t i = 0; i < n; ++i) {
    // The last node's span ends at the lap length and blends back to node 0's width.
    float a = nodeDistance[i], b = i + 1 < n ? nodeDistance[i + 1] : len;
    if (s >= a && s <= b) {
      float w0 = data.nodes[i].width, w1 = data.nodes[(i + 1) % n].width;
      return glm::mix(w0, w1, b > a ? (s - a) / (b - a) : 0.0f);
    }
  }
  return data.nodes[0].width;
}

// Heading change a metre (radians) at each of `count` steps, smoothed.
std::vector<float> curvatureAlong(const BezierPath& centre, int count, float step) {
  std::vector<float> curvature(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    float s = float(i) * step;
    // Headings 6 m either side give the change over 12 m: a right turn of 0.2 rad there is 0.0167
    // per metre, a 60 m radius.
    float h = 6.0f;
    float k = angleDelta(headingOf(centre.directionAtDistance(s - h)), headingOf(centre.directionAtDistance(s + h))) /
              (2.0f * h);
    curvature[size_t(i)] = k;
  }
  return smoothClosed(curvature, 2);
}

// A section of the road at `distance`, banked by `bankDeg`.
RoadSection sectionOf(const BezierPath& centre, float distance, float bankDeg) {
  RoadSection sec;
  sec.distance = distance;
  sec.centre = centre.pointAtDistance(sec.distance);
  sec.forward = centre.directionAtDistance(sec.distance);
  glm::vec3 flat = glm::normalize(glm::vec3(sec.forward.x, 0.0f, sec.forward.z));
  sec.flatRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), flat));
  sec.bankDeg = bankDeg;
  float b = sec.bankDeg / kDegreesPerRadian;
  // Positive bank tips the right vector downwards, so the right edge drops, which leans the road
  // into a right curve.
  sec.right = glm::normalize(sec.flatRight * std::cos(b) - glm::vec3(0, 1, 0) * std::sin(b));
  sec.up = glm::normalize(glm::cross(sec.forward, sec.right));
  if (sec.up.y < 0.0f) sec.up = -sec.up;
  return sec;
}

}  // namespace

RoadGeometry::RoadGeometry(const GroundData& data, float step) : step_(std::max(step, 0.5f)) {
  std::vector<glm::vec3> anchors;
  for (const RoadNode& n : data.nodes) anchors.push_back(n.position);
  centre_ = BezierPath::throughPoints(anchors, true, 0.5f, 0.5f);
  nearest_ = PathNearest(centre_);
  float len = centre_.length();
  if (len <= 0.0f) return;
  nodeDistance_ = nodeDistancesAlong(centre_, data, len);
  auto widthAt = [&](float s) { return widthAlong(data, nodeDistance_, len, s); };

  int count = std::max(8, int(std::lround(len / step_)));
  // The step is stretched or shrunk so that whole steps close the lap: 1001 m at 2 m gives 501
  // sections about 1.998 m apart.
  step_ = len / float(count);
  std::vector<float> curvature = curvatureAlong(centre_, count, step_);
  std::vector<float> bank(static_cast<size_t>(count)), inside(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    float k = curvature[size_t(i)];
    // Bank grows with curvature up to its maximum at fullBankRadius: with 40 m there, an 80 m
    // curve gets half.
    float amount = std::clamp(std::fabs(k) * data.fullBankRadius, 0.0f, 1.0f);
    bank[size_t(i)] = (k > 0 ? 1.0f : -1.0f) * amount * data.maxBankDeg;
    float halfWidth = widthAt(float(i) * step_) * 0.5f;
    // The line hugs the inside of a curve, more the tighter it is.
    inside[size_t(i)] = (k > 0 ? 1.0f : -1.0f) * std::clamp(std::fabs(k) * 60.0f, 0.0f, 1.0f) *
                        std::max(halfWidth - 3.0f, 0.0f);
  }
  int bankRadius = std::max(1, int(12.0f / step_));
  bank = smoothClosed(bank, bankRadius);
  int lineRadius = std::max(1, int(28.0f / step_));
  // Two passes of 28 m each way spread the offset beyond the curve, so the line drifts in and out
  // gradually.
  inside = smoothClosed(smoothClosed(inside, lineRadius), lineRadius);

  sections_.reserve(size_t(count));
  minWidth_ = 1e9f;
  maxWidth_ = -1e9f;
  minHeight_ = 1e9f;
  maxHeight_ = -1e9f;
  for (int i = 0; i < count; ++i) {
    RoadSection sec = sectionOf(centre_, float(i) * step_, bank[size_t(i)]);
    sec.halfWidth = widthAt(sec.distance) * 0.5f;
    sec.curvature = curvature[size_t(i)];
    // Smoothing can carry an offset from a wide stretch into a narrower one, so it is limited
    // again to 2.5 m inside this section's edges.
    sec.racingOffset = std::clamp(inside[size_t(i)], -sec.halfWidth + 2.5f, sec.halfWidth - 2.5f);
    minWidth_ = std::min(minWidth_, sec.halfWidth * 2.0f);
    maxWidth_ = std::max(maxWidth_, sec.halfWidth * 2.0f);
    minHeight_ = std::min(minHeight_, sec.centre.y);
    maxHeight_ = std::max(maxHeight_, sec.centre.y);
    maxBank_ = std::max(maxBank_, std::fabs(sec.bankDeg));
    sections_.push_back(sec);
  }
}

RoadSection RoadGeometry::sectionAt(float distance) const {
  if (sections_.empty()) return {};
  float len = length();
  float s = wrapDistance(distance, len);
  size_t n = sections_.size();
  // Rounding can put s / step_ at n, hence the cap. With a 2 m step, s = 5 gives section 2 and a
  // blend of 0.5.
  size_t i = std::min(size_t(s / step_), n - 1);
  float f = std::clamp((s - float(i) * step_) / step_, 0.0f, 1.0f);
  const RoadSection& a = sections_[i];
  const RoadSection& b = sections_[(i + 1) % n];
  RoadSection r = a;
  r.distance = s;
  // Centre and forward come from the path itself, so they follow the curve between sections; the
  // remaining values are blended, and blended directions need normalising again.
  r.centre = centre_.pointAtDistance(s);
  r.forward = centre_.directionAtDistance(s);
  r.flatRight = glm::normalize(glm::mix(a.flatRight, b.flatRight, f));
  r.right = glm::normalize(glm::mix(a.right, b.right, f));
  r.up = glm::normalize(glm::mix(a.up, b.up, f));
  r.halfWidth = glm::mix(a.halfWidth, b.halfWidth, f);
  r.curvature = glm::mix(a.curvature, b.curvature, f);
  r.bankDeg = glm::mix(a.bankDeg, b.bankDeg, f);
  r.racingOffset = glm::mix(a.racingOffset, b.racingOffset, f);
  return r;
}

glm::vec3 RoadGeometry::surfacePoint(float distance, float lateral) const {
  RoadSection s = sectionAt(distance);
  return s.centre + s.right * lateral;
}

glm::quat RoadGeometry::rotationAt(float distance) const {
  RoadSection s = sectionAt(distance);
  return lookRotation(s.forward, s.up);
}

float RoadGeometry::headingAt(float distance) const {
  glm::vec3 f = sectionAt(distance).forward;
  float h = std::atan2(f.x, f.z) * kDegreesPerRadian;
  return h < 0.0f ? h + 360.0f : h;
}

float RoadGeometry::lateralOffset(glm::vec3 position, float distance) const {
  RoadSection s = sectionAt(distance);
  // Measured horizontally, so height above the road doesn't count; on a banked road this is
  // slightly less than the lateral given to surfacePoint.
  return glm::dot(position - s.centre, s.flatRight);
}

std::vector<glm::vec3> RoadGeometry::racingLine(float spacing, float lift) const {
  std::vector<glm::vec3> out;
  float len = length();
  if (len <= 0.0f) return out;
  // Rounding down makes the gaps at least the spacing on longer laps: 1000 m at 30 m gives 33
  // points about 30.3 m apart. The first point is not repeated at the end.
  int count = std::max(4, int(len / std::max(spacing, 1.0f)));
  for (int i = 0; i < count; ++i) {
    RoadSection s = sectionAt(len * float(i) / float(count));
    out.push_back(s.centre + s.right * s.racingOffset + s.up * lift);
  }
  return out;
}

}  // namespace bl
