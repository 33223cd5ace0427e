#include "bezier_path.h"

#include <algorithm>
#include <cmath>

#include "lap_wrap.h"
#include "platform/core/transform.h"

namespace bl {

namespace {

glm::vec3 cubic(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float t) {
  float u = 1.0f - t;
  return u * u * u * a + 3.0f * u * u * t * b + 3.0f * u * t * t * c + t * t * t * d;
}

float positiveMod(float x, float m) { return wrapIntoLength(x, m); }

// Control points for a smooth curve through `anchors`: each anchor's handles lie
// along the line joining its neighbours, so the curve has no kinks.
std::vector<glm::vec3> smoothControlPoints(const std::vector<glm::vec3>& anchors, bool closed,
                                           float smoothness) {
  std::vector<glm::vec3> out;
  size_t n = anchors.size();
  if (n == 0) return out;
  if (n == 1) return {anchors[0]};
  // Neighbour lookup past the ends: a closed path wraps, so -1 is the last anchor. An open one
  // repeats its end anchor, which makes the end tangent point along the end segment.
  auto at = [&](long i) {
    if (closed) return anchors[static_cast<size_t>((i % long(n) + long(n)) % long(n))];
    return anchors[static_cast<size_t>(std::clamp(i, 0L, long(n) - 1))];
  };
  size_t segments = closed ? n : n - 1;
  for (size_t s = 0; s < segments; ++s) {
    long i = long(s);
    glm::vec3 p0 = at(i), p1 = at(i + 1);
    glm::vec3 t0 = at(i + 1) - at(i - 1);
    glm::vec3 t1 = at(i + 2) - at(i);
    float seg = glm::length(p1 - p0);
    // Handle length scales with this segment, so short segments next to long ones
    // do not overshoot.
    auto handle = [&](glm::vec3 t) {
      float l = glm::length(t);
      // Takes only the direction from the tangent: a 10 m segment at smoothness 0.5 gets handles
      // of 3.3 m. Coinciding neighbours give no direction, so the handle collapses onto its
      // anchor.
      return l > 1e-6f ? t / l * seg * smoothness * 0.66f : glm::vec3(0.0f);
    };
    out.push_back(p0);
    out.push_back(p0 + handle(t0));
    out.push_back(p1 - handle(t1));
  }
  // A closed path leaves this out because its last segment ends on the first anchor, giving 3n
  // points rather than 3(n-1)+1.
  if (!closed) out.push_back(anchors.back());
  return out;
}

}  // namespace

BezierPath::BezierPath(std::vector<glm::vec3> controlPoints, bool closed, float spacing)
    : points_(std::move(controlPoints)), closed_(closed), spacing_(std::max(spacing, 0.01f)) {
  rebuild();
}

BezierPath BezierPath::throughPoints(const std::vector<glm::vec3>& anchors, bool closed, float smoothness,
                                     float spacing) {
  // A single anchor yields one point, which is not the 3n layout of a closed path, so the result
  // is kept open.
  return BezierPath(smoothControlPoints(anchors, closed, smoothness), closed && anchors.size() > 1, spacing);
}

// Copies the built tables instead of resampling. Listeners and their id counter are left out, so
// the copy starts with no followers.
BezierPath::BezierPath(const BezierPath& o)
    : points_(o.points_),
      closed_(o.closed_),
      spacing_(o.spacing_),
      length_(o.length_),
      samples_(o.samples_),
      sampleDist_(o.sampleDist_),
      tangents_(o.tangents_),
      spans_(o.spans_),
      blocks_(o.blocks_),
      chunks_(o.chunks_),
      version_(o.version_) {}

// The version is not copied: notify() bumps our own count, so it keeps growing for followers
// already registered here. Self-assignment returns early and notifies nobody.
BezierPath& BezierPath::operator=(const BezierPath& o) {
  if (this == &o) return *this;
  points_ = o.points_;
  closed_ = o.closed_;
  spacing_ = o.spacing_;
  length_ = o.length_;
  samples_ = o.samples_;
  sampleDist_ = o.sampleDist_;
  tangents_ = o.tangents_;
  spans_ = o.spans_;
  blocks_ = o.blocks_;
  chunks_ = o.chunks_;
  // Our own followers stay registered and hear about the new shape.
  notify();
  return *this;
}

int BezierPath::anchorCount() const {
  if (points_.empty()) return 0;
  // With 7 points an open path has 6 / 3 + 1 = 3 anchors; with 9 points a closed one has 3.
  return closed_ ? int(points_.size() / 3) : int((points_.size() - 1) / 3) + 1;
}

int BezierPath::segmentCount() const {
  // An open segment needs 4 points, but a closed path can make one from 3, since its end anchor is
  // its start.
  if (points_.size() < 4 && !(closed_ && points_.size() >= 3)) return 0;
  return closed_ ? int(points_.size() / 3) : int((points_.size() - 1) / 3);
}

glm::vec3 BezierPath::segmentPoint(int segment, float t) const {
  size_t n = points_.size();
  size_t i = static_cast<size_t>(segment) * 3;
  // The wrap matters for the last segment of a closed path: with 9 points, segment 2 reads points
  // 6, 7, 8 and 0.
  return cubic(points_[i % n], points_[(i + 1) % n], points_[(i + 2) % n], points_[(i + 3) % n], t);
}

void BezierPath::setControlPoints(std::vector<glm::vec3> controlPoints, bool closed) {
  points_ = std::move(controlPoints);
  closed_ = closed;
  rebuild();
  notify();
}

void BezierPath::moveAnchor(int index, glm::vec3 position) {
  if (index < 0 || index >= anchorCount()) return;
  size_t n = points_.size();
  size_t i = static_cast<size_t>(index) * 3;
  glm::vec3 delta = position - points_[i];
  points_[i] = position;
  // The last anchor of an open path has no outgoing handle, and its first has no incoming one. On
  // a closed path the incoming handle of anchor 0 is the last point in the array.
  if (i + 1 < n) points_[i + 1] += delta;
  if (i >= 1)
    points_[i - 1] += delta;
  else if (closed_)
    points_[n - 1] += delta;
  rebuild();
  notify();
}

void BezierPath::setClosed(bool closed) {
  if (closed == closed_) return;
  std::vector<glm::vec3> anchors;
  // Read while points_ and closed_ still describe the old layout. Only anchors survive: the
  // handles are made anew at smoothness 0.5, so hand-placed ones are lost.
  for (int a = 0; a < anchorCount(); ++a) anchors.push_back(anchor(a));
  points_ = smoothControlPoints(anchors, closed, 0.5f);
  closed_ = closed && anchors.size() > 1;
  rebuild();
  notify();
}

void BezierPath::rebuild() {
  samples_.clear();
  sampleDist_.clear();
  tangents_.clear();
  spans_.clear();
  blocks_.clear();
  chunks_.clear();
  length_ = 0.0f;
  int segments = segmentCount();
  // No curve to sample: a lone sample at the first point, or none for an empty path, and length 0.
  if (segments == 0) {
    if (!points_.empty()) {
      samples_.push_back(points_[0]);
      sampleDist_.push_back(0.0f);
    }
    return;
  }
  // Dense polyline first, then resample at even spacing along it.
  std::vector<glm::vec3> dense;
  std::vector<float> denseDist;
  dense.push_back(segmentPoint(0, 0.0f));
  denseDist.push_back(0.0f);
  for (int s = 0; s < segments; ++s) {
    size_t i = static_cast<size_t>(s) * 3, n = points_.size();
    float net = glm::length(points_[(i + 1) % n] - points_[i]) +
                glm::length(points_[(i + 2) % n] - points_[(i + 1) % n]) +
                glm::length(points_[(i + 3) % n] - points_[(i + 2) % n]);
    // The control polygon is never shorter than the curve, so it serves as a length estimate. 10 m
    // at 0.5 m spacing gives 80 steps, about four per final sample.
    int steps = std::clamp(int(net / spacing_ * 4.0f), 8, 4000);
    for (int k = 1; k <= steps; ++k) {
      glm::vec3 p = segmentPoint(s, float(k) / float(steps));
      denseDist.push_back(denseDist.back() + glm::length(p - dense.back()));
      dense.push_back(p);
    }
  }
  length_ = denseDist.back();
  if (length_ <= 1e-6f) {
    samples_.push_back(dense.front());
    sampleDist_.push_back(0.0f);
    length_ = 0.0f;
    return;
  }
  // Rounds to a whole number of steps and stretches the step to fit: 10.2 m at 0.5 m gives 20
  // steps of 0.51 m. locate() relies on this even spacing.
  int count = std::max(1, int(std::lround(length_ / spacing_)));
  float step = length_ / float(count);
  size_t j = 0;
  for (int k = 0; k <= count; ++k) {
    // Uses the length itself for the last sample, so rounding in the product cannot leave the
    // table short of the end.
    float d = k == count ? length_ : step * float(k);
    while (j + 1 < dense.size() - 1 && denseDist[j + 1] < d) ++j;
    float span = denseDist[j + 1] - denseDist[j];
    float f = span > 1e-9f ? std::clamp((d - denseDist[j]) / span, 0.0f, 1.0f) : 0.0f;
    samples_.push_back(glm::mix(dense[j], dense[j + 1], f));
    sampleDist_.push_back(d);
  }
  // Makes the seam exact. The first and last samples of a closed path are then the same point,
  // which is why the tangent wrap steps to last - 1 and 1.
  if (closed_) samples_.back() = samples_.front();
  buildTables();
}

void BezierPath::buildTables() {
  size_t last = samples_.size() - 1;
  tangents_.resize(samples_.size());
  // Central difference, wrapping on a closed path.
  for (size_t i = 0; i <= last; ++i) {
    size_t prev = i > 0 ? i - 1 : (closed_ ? last - 1 : 0);
    size_t next = i < last ? i + 1 : (closed_ ? 1 : last);
    glm::vec3 t = samples_[next] - samples_[prev];
    float len = glm::length(t);
    tangents_[i] = len > 1e-9f ? t / len : glm::vec3(0, 0, 1);
  }
  spans_.resize(last);
  for (size_t i = 0; i < last; ++i) {
    glm::vec3 ab = samples_[i + 1] - samples_[i];
    spans_[i] = glm::vec4(ab, glm::dot(ab, ab));
  }
  // Bounding sphere of the samples of segments [first, first + segments).
  auto sphereOf = [&](size_t first, size_t segments) {
    // A run of segments has one more sample than segments: 16 from index 16 use samples 16 to 32.
    // A sphere holding both ends of a straight segment holds all of it.
    size_t end = std::min(first + segments, last);
    glm::vec3 lo = samples_[first], hi = samples_[first];
    for (size_t i = first; i <= end; ++i) {
      lo = glm::min(lo, samples_[i]);
      hi = glm::max(hi, samples_[i]);
    }
    glm::vec3 c = (lo + hi) * 0.5f;
    float r = 0.0f;
    for (size_t i = first; i <= end; ++i) r = std::max(r, glm::length(samples_[i] - c));
    return glm::vec4(c, r);
  };
  // Spheres start at fixed multiples, so segment i belongs to block i / kBlockSegments and chunk i
  // / kChunkSegments; the last may be shorter.
  for (size_t first = 0; first < last; first += kBlockSegments)
    blocks_.push_back(sphereOf(first, kBlockSegments));
  for (size_t first = 0; first < last; first += kChunkSegments)
    chunks_.push_back(sphereOf(first, kChunkSegments));
}

void BezierPath::notify() {
  // Bumped before the callbacks, so a listener that reads version() gets the new number.
  ++version_;
  // Copy: a listener may remove itself while we walk.
  auto copy = listeners_;
  for (auto& [id, fn] : copy)
    if (fn) fn();
}

int BezierPath::addChangeListener(std::function<void()> listener) {
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void BezierPath::removeChangeListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

float BezierPath::mapDistance(float distance, EndOfPathInstruction end) const {
  if (length_ <= 0.0f || !std::isfinite(distance)) return 0.0f;
  switch (end) {
    // The wrap is half-open, so a distance of exactly length_ maps to 0.
    case EndOfPathInstruction::Loop: return positiveMod(distance, length_);
    case EndOfPathInstruction::Reverse: {
      // Folds a there-and-back trip of twice the length: on a 10 m path, 13 maps to 7 and -3 maps
      // to 3.
      float m = positiveMod(distance, 2.0f * length_);
      return m > length_ ? 2.0f * length_ - m : m;
    }
    case EndOfPathInstruction::Stop: return std::clamp(distance, 0.0f, length_);
  }
  return 0.0f;
}

BezierPath::Located BezierPath::locate(float mapped) const {
  size_t last = samples_.size() - 1;
  float step = length_ / float(last);
  float x = mapped / step;
  size_t i = std::min(static_cast<size_t>(std::max(x, 0.0f)), last - 1);
  return {i, std::clamp(x - float(i), 0.0f, 1.0f)};
}

glm::vec3 BezierPath::pointAtDistance(float distance, EndOfPathInstruction end) const {
  if (samples_.empty()) return glm::vec3(0.0f);
  if (samples_.size() == 1) return samples_[0];
  Located l = locate(mapDistance(distance, end));
  return glm::mix(samples_[l.index], samples_[l.index + 1], l.frac);
}

glm::vec3 BezierPath::directionAtDistance(float distance, EndOfPathInstruction end) const {
  if (samples_.size() < 2) return {0, 0, 1};
  Located l = locate(mapDistance(distance, end));
  glm::vec3 t = glm::mix(tangents_[l.index], tangents_[l.index + 1], l.frac);
  float len = glm::length(t);
  // A blend of two unit vectors is generally shorter than one, so it is normalised again; opposite
  // tangents can cancel, and then the earlier sample's is used.
  return len > 1e-9f ? t / len : tangents_[l.index];
}

glm::quat BezierPath::rotationAtDistance(float distance, EndOfPathInstruction end) const {
  return lookRotation(directionAtDistance(distance, end), {0, 1, 0});
}

float BezierPath::closestDistanceAlongPath(glm::vec3 position) const {
  return closestDistanceInRange(position, 0.0f, length_);
}

float BezierPath::closestDistanceInRange(glm::vec3 position, float from, float to) const {
  // NAN fails both range comparisons on the hint, which selects the search without one.
  return closestDistanceInRange(position, from, to, NAN);
}

// Long by design: one search whose steps (forEachRun, scanPiece, scanRun, the
// seed) are named lambdas sharing its best-so-far, kept in one frame on the
// AI's hottest query.
float BezierPath::closestDistanceInRange(glm::vec3 position, float from, float to, float hint) const {
  if (samples_.size() < 2) return 0.0f;
  const size_t last = samples_.size() - 1;
  float step = length_ / float(last);
  // Widens the range outwards to whole segments: with 0.5 m steps, 3.2 to 4.1 becomes segments 6
  // to 8, covering 3.0 to 4.5. The answer can therefore lie up to a step outside the range asked
  // for.
  long first = long(std::floor(from / step)), end = long(std::ceil(to / step));
  if (!closed_) {
    first = std::clamp(first, 0L, long(last) - 1);
    end = std::clamp(end, first + 1, long(last));
  }
  // At most one lap, so that no segment is visited twice.
  if (end - first > long(last)) end = first + long(last);
  const long count = end - first;
  if (count <= 0) return 0.0f;
  // From here k counts segments from the start of the range and i indexes the tables. On a closed
  // path of 20 segments, a first of -3 starts at i = 17.
  const size_t start = static_cast<size_t>((first % long(last) + long(last)) % long(last));

  // The range is walked as runs: its segments that share one block sphere (runs
  // end at block boundaries and where the index wraps round a closed path), and
  // each run as pieces that share one chunk sphere. Calls fn(offset into the
  // range, first segment, segments).
  auto forEachRun = [&](auto&& fn) {
    // With 20 segments, a range of 10 from 14 gives runs of 2 at 14, 4 at 16 and, after the wrap,
    // 4 at 0.
    size_t i = start;
    for (long k = 0; k < count;) {
      size_t blockEnd = std::min((i / kBlockSegments + 1) * kBlockSegments, last);
      long n = std::min(long(blockEnd - i), count - k);
      fn(k, i, n);
      k += n;
      i = blockEnd < last ? blockEnd : 0;
    }
  };
  // Lower bound on the distance to anything in the sphere; negative when the position is inside
  // it.
  auto gapTo = [&](glm::vec4 sphere) { return glm::length(position - glm::vec3(sphere)) - sphere.w; };

  // Nearest segment, and on equal distances the one first in the range: the same
  // answer as a scan of every segment in order, whatever order pieces are read in.
  float bestSq = INFINITY, bestDist = INFINITY, bestT = 0.0f;
  long bestK = 0;
  size_t bestI = 0;
  long seedK = 0, seedN = 0;
  auto scanPiece = [&](long k, size_t i, long n) {
    for (long e = 0; e < n; ++e, ++k, ++i) {
      glm::vec3 a = samples_[i];
      glm::vec4 span = spans_[i];
      glm::vec3 ab(span);
      float len2 = span.w;
      // Projects onto the segment and clamps to its ends; a zero-length segment counts as its
      // start point.
      float t = len2 > 1e-12f ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      glm::vec3 d = position - (a + ab * t);
      float dsq = glm::dot(d, d);
      if (dsq < bestSq || (dsq == bestSq && k < bestK)) {
        bestSq = dsq;
        bestK = k;
        bestI = i;
        bestT = t;
      }
    }
    bestDist = std::sqrt(bestSq);
  };
  // A sphere wholly beyond the best cannot hold the answer (the margin covers
  // rounding, so the answer is the one a full scan gives).
  auto ruledOut = [&](float gap) { return gap > bestDist + 1e-3f; };
  auto scanRun = [&](long k, size_t i, long n) {
    for (long stop = k + n; k < stop;) {
      long m = std::min(long(std::min((i / kChunkSegments + 1) * kChunkSegments, last) - i), stop - k);
      // Testing the first segment is enough, because the seed ends at a chunk boundary or at the
      // end of the range.
      bool seeded = k >= seedK && k < seedK + seedN;
      if (!seeded && !ruledOut(gapTo(chunks_[i / kChunkSegments]))) scanPiece(k, i, m);
      k += m;
      i += size_t(m);
    }
  };

  // One stretch first, whose best is then a tight bound, so most of the range is
  // ruled out by spheres alone: the chunk holding the hint, else the run whose
  // sphere comes nearest.
  size_t seedI = start;
  float hintSegment = std::floor(hint / step) - float(first);
  if (hintSegment >= 0.0f && hintSegment < float(count)) {
    long k = long(hintSegment);
    size_t i = start + size_t(k);
    // start and k are both below last, so one subtraction completes the wrap.
    if (i >= last) i -= last;
    // Steps back to the chunk's start, but not past the start of the range: i = 18 with k = 4
    // steps back 2, while k = 1 steps back only 1.
    long into = std::min(long(i % kChunkSegments), k);
    seedK = k - into;
    seedI = i - size_t(into);
    size_t chunkEnd = std::min((seedI / kChunkSegments + 1) * kChunkSegments, last);
    seedN = std::min(long(chunkEnd - seedI), count - seedK);
    scanPiece(seedK, seedI, seedN);
  } else {
    float nearestGap = INFINITY;
    forEachRun([&](long k, size_t i, long n) {
      float gap = gapTo(blocks_[i / kBlockSegments]);
      if (gap < nearestGap) {
        nearestGap = gap;
        seedK = k;
        seedI = i;
        seedN = n;
      }
    });
    long k = seedK, n = seedN;
    seedN = 0;  // not yet scanned: its pieces are skipped by their spheres only
    scanRun(k, seedI, n);
    // The final pass now skips this whole run. Pieces ruled out above stay ruled out, because the
    // best distance only shrinks.
    seedN = n;
  }
  forEachRun([&](long k, size_t i, long n) {
    if (!ruledOut(gapTo(blocks_[i / kBlockSegments]))) scanRun(k, i, n);
  });
  float best = (float(bestI) + bestT) * step;
  // The end of the last segment comes out as length_, which on a closed path is the start and
  // wraps to 0.
  return closed_ ? positiveMod(best, length_) : best;
}

}  // namespace bl
