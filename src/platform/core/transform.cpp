/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parent chain on each call, with nothing cached. World setters convert their value into
 * the parent's space and end in the local setters, which alone note a change. Watch counts are
 * kept on every ancestor of a watched object, so a single serial shared by all transforms shows
 * whether any of them changed.
 */
#include "transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "object.h"
#include "platform/core/math_constants.h"

namespace bl {

namespace {

// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -0.000001 rounds to exactly 360
// when 360 is added, and the second test turns that into 0.
float wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

glm::quat quatFromEuler(glm::vec3 e) {
  glm::quat qx = glm::angleAxis(e.x * kRadiansPerDegree, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(e.y * kRadiansPerDegree, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(e.z * kRadiansPerDegree, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(glm::quat q) {
  // R = Ry * Rx * Rz; element (row 1, col 2) = -sin(pitch).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  float sp = -m[2][1];
  // Rounding can push the sine just past 1, where asin would give NaN.
  sp = glm::clamp(sp, -1.0f, 1.0f);
  float pitch = std::asin(sp);
  float heading, roll;
  // Both atan2 calls below use terms multiplied by cos(pitch), which fade to nothing near the
  // vertical. Within about 0.8 degrees of it only heading and roll combined can be told: pitch 90,
  // heading 30, roll 10 reads back as 90, 20, 0.
  if (std::fabs(sp) < 0.9999f) {
    heading = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into heading.
    heading = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return {wrap360(pitch / kRadiansPerDegree), wrap360(heading / kRadiansPerDegree),
          wrap360(roll / kRadiansPerDegree)};
}

// A forward shorter than 1e-6 has no usable direction and gives the identity rotation.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight up or down: pick any right vector.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Forward lies along Z here, so the cross product with Z vanished too; X is at right angles to
    // it.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right (+X), up (+Y), forward (+Z)
  return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

// Writing the value a transform already has is no change: physics and the
// scenery watch then see nothing to do (a marker parked on its point each step).
void Transform::setLocalPosition(glm::vec3 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  noteChange();
}
void Transform::setLocalRotation(glm::quat q) {
  // Normalising first lets the comparison work on the form that is stored. q and -q are the same
  // turn but compare unequal, so swapping them counts as a change.
  q = glm::normalize(q);
  if (q == localRotation_) return;
  localRotation_ = q;
  noteChange();
}
void Transform::setLocalScale(glm::vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  noteChange();
}
// Ancestors are counted too, because moving any of them moves this object. The serial grows even
// though nothing moved, so a reader comparing it notices that the watched set is different.
void Transform::watch() {
  for (Transform* t = this; t; t = t->parent()) ++t->watchers_;
  ++watchedSerial_;
}

void Transform::unwatch() {
  for (Transform* t = this; t; t = t->parent())
    if (t->watchers_ > 0) --t->watchers_;
  ++watchedSerial_;
}

// watchers_ already totals the whole subtree: with 3 watched objects in it, each old ancestor
// loses 3 and each new one gains 3. Ancestors common to both chains end up unchanged. The min
// keeps the unsigned counts from wrapping below zero.
void Transform::moveWatchers(Transform* oldParent, Transform* newParent) {
  if (!watchers_) return;
  for (Transform* t = oldParent; t; t = t->parent()) t->watchers_ -= std::min(t->watchers_, watchers_);
  for (Transform* t = newParent; t; t = t->parent()) t->watchers_ += watchers_;
  ++watchedSerial_;
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = localMatrix();
  for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
  // Each parent's scale, turn and shift in turn: the same point as the parents'
  // matrix chain, without building and multiplying 4x4 matrices on every call.
  glm::vec3 v = localPosition_;
  for (const Transform* p = parent(); p; p = p->parent())
    v = p->localPosition_ + p->localRotation_ * (p->localScale_ * v);
  return v;
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

// Multiplies axis by axis and ignores turns between levels: under a parent scaled (2, 1, 1), a
// child turned 90 degrees about Y still reports (2, 1, 1), though its own Z is what gets
// stretched.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

void Transform::setPosition(glm::vec3 p) {
  Transform* par = parent();
  setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

// World rotation is parent times local, so the parent's inverse goes on the left.
void Transform::setRotation(glm::quat q) {
  Transform* par = parent();
  setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

// The order is free, since neither value depends on the other, but changeCount() can grow by two.
void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
  setPosition(p);
  setRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  glm::vec3 v = local;
  for (const Transform* p = this; p; p = p->parent())
    v = p->localPosition_ + p->localRotation_ * (p->localScale_ * v);
  return v;
}
glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  glm::vec3 local;
  inverseTransformPoints(&world, &local, 1);
  return local;
}

void Transform::inverseTransformPoints(const glm::vec3* world, glm::vec3* local, size_t count) const {
  // Undo each ancestor's shift, turn and scale from the root down: the same point
  // as the inverted matrix chain, without a 4x4 inverse on every physics write.
  constexpr int kMaxDepth = 32;
  // One ancestor's values, with the inverse turn worked out once for all points.
  struct Level {
    glm::quat undoTurn;
    glm::vec3 shift, scale;
  };
  Level chain[kMaxDepth];
  int depth = 0;
  for (const Transform* t = this; t; t = t->parent()) {
    const glm::vec3 s = t->localScale_;
    // The array holds 32 levels; a 33rd transform sends the whole batch through the matrix
    // instead, as does a zero scale on any axis.
    if (depth == kMaxDepth || s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
      const glm::mat4 toLocal = worldToLocal();
      for (size_t i = 0; i < count; ++i) local[i] = glm::vec3(toLocal * glm::vec4(world[i], 1.0f));
      return;
    }
    chain[depth++] = {glm::inverse(t->localRotation_), t->localPosition_, s};
  }
  for (size_t i = 0; i < count; ++i) {
    glm::vec3 v = world[i];
    for (int level = depth - 1; level >= 0; --level) {
      const Level& l = chain[level];
      // With shift (10, 0, 0), no turn and scale 2, the point (14, 0, 0) becomes (4, 0, 0) and
      // then (2, 0, 0).
      v = (l.undoTurn * (v - l.shift)) / l.scale;
    }
    // Each point is read before its result is written, so both pointers may name the same array.
    local[i] = v;
  }
}
glm::vec3 Transform::transformDirection(glm::vec3 local) const { return rotation() * local; }
glm::vec3 Transform::inverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

// A Self delta is turned but not scaled, so its length is in world units whatever the object's
// scale.
void Transform::translate(glm::vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
  glm::quat d = quatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * d);
  else
    setRotation(d * rotation());
}

// The axis needs a length above zero to be normalised. Turning (1, 0, 0) by 90 degrees about Y
// around the origin gives (0, 0, -1), and the object's facing turns along with it.
void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  glm::quat d = glm::angleAxis(degrees * kRadiansPerDegree, glm::normalize(axis));
  setPosition(point + d * (position() - point));
  setRotation(d * rotation());
}

// A target at the object's own position resets the world rotation to identity rather than keeping
// the current one.
void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  setRotation(lookRotation(target - position(), worldUp));
}

}  // namespace bl
