#include "cars/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cars/ground_surface.h"
#include "platform/core/application.h"
#include "platform/physics/collider.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

namespace {
float inverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}
float unclampedLerp(float a, float b, float t) { return (1.0f - t) * a + t * b; }
float curveFactor(float f) { return 1.0f - (1.0f - f) * (1.0f - f); }
float angleBetween(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

void VehicleController::start() {
  if (WheelCollider* w0 = wheel(0))
    if (Rigidbody* body = w0->attachedRigidbody()) body->setCenterOfMass(m_CentreOfMassOffset);
  // The handbrake locks the rear wheels outright; physics clamps the impulse.
  m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
  m_Rigidbody = gameObject().getComponent<Rigidbody>();
  if (!m_Rigidbody.alive()) logWarning("VehicleController on ", gameObject().name(), ": no Rigidbody");
  m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
  for (int i = 0; i < 4; ++i)
    if (WheelCollider* w = wheel(i)) {
      roadForwardStiffness_[static_cast<size_t>(i)] = w->forwardFriction.stiffness;
      roadSidewaysStiffness_[static_cast<size_t>(i)] = w->sidewaysFriction.stiffness;
    }
}

float VehicleController::CurrentSpeed() const {
  const Rigidbody* body = m_Rigidbody.get();
  if (!body) body = gameObject().getComponent<Rigidbody>();
  return body ? glm::length(body->velocity()) * kSpeedFigure : 0.0f;
}

void VehicleController::Move(float steering, float accel, float footbrake, float handbrake) {
  if (!m_Rigidbody.alive()) return;  // not released yet, or the body is gone

  // The visible wheels only matter to a picture: a headless run draws none.
  if (!Application::headless()) PlaceWheelMeshes();
  // Ground contacts come from the last physics step and nothing below changes
  // them: read once, shared by the steering help, skid sounds and traction control.
  WheelHits hits;
  for (int i = 0; i < 4; ++i)
    if (WheelCollider* w = wheel(i)) w->getGroundHit(hits[static_cast<size_t>(i)]);

  ApplySurface(hits);

  steering = std::clamp(steering, -1.0f, 1.0f);
  accelInput_ = accel = std::clamp(accel, 0.0f, 1.0f);
  brakeInput_ = footbrake = -1.0f * std::clamp(footbrake, -1.0f, 0.0f);
  handbrake = std::clamp(handbrake, 0.0f, 1.0f);

  m_SteerAngle = steering * m_MaximumSteerAngle;
  for (int i = 0; i < 2; ++i)
    if (WheelCollider* w = wheel(i)) w->steerAngle = m_SteerAngle;

  SteerHelper(hits);
  ApplyDrive(accel, footbrake);
  CapSpeed(1.0f);

  for (int i = 2; i < 4; ++i)
    if (WheelCollider* w = wheel(i))
      w->brakeTorque = handbrake > 0.0f ? handbrake * m_MaxHandbrakeTorque : 0.0f;

  CalculateRevs();
  GearChanging();
  AddDownForce();
  CheckForWheelSpin(hits);
  TractionControl(hits);
}

namespace {
// A parent's world frame, worked out once for all the wheel meshes under it.
struct ParentFrame {
  const Transform* parent = nullptr;
  glm::vec3 position{0.0f};
  glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool unscaled = false;  // no scale anywhere up the chain: a plain turn and shift

  void take(const Transform& p) {
    parent = &p;
    position = p.position();
    inverseRotation = glm::inverse(p.rotation());
    unscaled = true;
    for (const Transform* t = &p; t && unscaled; t = t->parent()) unscaled = t->localScale() == glm::vec3(1.0f);
  }
};

// Pose of `t` in the frame of its ancestor `top` (null: the world). False when
// `top` is not above `t` or a scale on the way would stretch lengths: then only
// the world-space path is exact.
bool rigidPoseIn(const Transform& t, const Transform* top, glm::vec3& position, glm::quat& rotation) {
  if (&t == top) {
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
  }
  if (t.localScale() != glm::vec3(1.0f)) return false;
  position = t.localPosition();
  rotation = t.localRotation();
  for (const Transform* n = t.parent(); n != top; n = n->parent()) {
    if (!n || n->localScale() != glm::vec3(1.0f)) return false;
    position = n->localPosition() + n->localRotation() * position;
    rotation = n->localRotation() * rotation;
  }
  return true;
}

// q * (turn of `radians` about +X): the axle roll, with the zero terms left out.
glm::quat rolledAboutAxle(const glm::quat& q, float radians) {
  const float c = std::cos(radians * 0.5f), s = std::sin(radians * 0.5f);
  return glm::quat(q.w * c - q.x * s, q.x * c + q.w * s, q.y * c + q.z * s, q.z * c - q.y * s);
}

// Everything that turns a wheel's hub into its mesh's local pose, worked out in
// the car's own frame once per Move for a given mesh parent and hub parent. The
// car's world position cancels out, so no wheel walks its chain up to the world.
struct CarFrame {
  const Transform* meshParent = nullptr;
  const Transform* hubParent = nullptr;
  bool rigid = false;                          // all chains are plain turns and shifts
  glm::vec3 hubOrigin{0.0f};                   // hub parent's origin, in the mesh parent's frame
  glm::mat3 hubTurn{1.0f};                     // hub parent's axes, in the mesh parent's frame
  glm::quat bodyTurn{1.0f, 0.0f, 0.0f, 0.0f};  // physics body's rotation, in the mesh parent's frame
  glm::vec3 bodyUp{0.0f, 1.0f, 0.0f};          // physics body's up, in the mesh parent's frame

  void take(const Transform& mesh, const Transform& hub, const Transform& car, glm::quat bodyRotation) {
    meshParent = &mesh;
    hubParent = &hub;
    glm::vec3 carPos, meshPos, hubPos;
    glm::quat carRot, meshRot, hubRot;
    rigid = rigidPoseIn(car, nullptr, carPos, carRot) && rigidPoseIn(mesh, &car, meshPos, meshRot) &&
            rigidPoseIn(hub, &car, hubPos, hubRot);
    if (!rigid) return;
    // Unit rotations: the conjugate is the inverse.
    const glm::quat toMesh = glm::conjugate(meshRot);
    hubOrigin = toMesh * (hubPos - meshPos);
    hubTurn = glm::mat3_cast(toMesh * hubRot);
    // The body's rotation comes from the simulation, which a teleport of the
    // car's object has not reached yet: kept apart from the object's own turn.
    bodyTurn = toMesh * (glm::conjugate(carRot) * bodyRotation);
    bodyUp = bodyTurn * glm::vec3(0.0f, 1.0f, 0.0f);
  }
};
}  // namespace

void VehicleController::PlaceWheelMeshes() {
  // A car's meshes share their parent (the visual body) and its hubs theirs, so
  // the frames are worked out once a step rather than once a wheel.
  const Transform& car = transform();
  const Rigidbody* body = m_Rigidbody.get();
  ParentFrame world;
  CarFrame local;
  bool haveBodyRotation = false;
  glm::quat bodyRotation;
  // The front wheels share one steer angle and the rear ones stand straight.
  float steerSeen = 0.0f;
  glm::quat steeredTurn;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = wheel(i);
    GameObject* mesh = m_WheelMeshes[static_cast<size_t>(i)].get();
    if (!w || !mesh) continue;
    Transform& t = mesh->transform();
    const Transform* parent = t.parent();
    const Transform& hub = w->transform();
    const Transform* hubParent = hub.parent();
    if (parent && hubParent && w->attachedRigidbody() == body) {
      if (!haveBodyRotation) {
        bodyRotation = body->rotation();
        haveBodyRotation = true;
      }
      if (parent != local.meshParent || hubParent != local.hubParent) {
        local.take(*parent, *hubParent, car, bodyRotation);
        steerSeen = 0.0f;
        steeredTurn = local.bodyTurn;
      }
      if (local.rigid) {
        if (w->steerAngle != steerSeen) {
          steerSeen = w->steerAngle;
          steeredTurn = local.bodyTurn * glm::angleAxis(glm::radians(steerSeen), glm::vec3(0, 1, 0));
        }
        t.setLocalPosition(local.hubOrigin + local.hubTurn * hub.localPosition() -
                           local.bodyUp * w->suspensionTravel());
        t.setLocalRotation(rolledAboutAxle(steeredTurn, glm::radians(w->rollDegrees())));
        continue;
      }
    }
    // Scaled chains, meshes outside the car, wheels on another body: through world space.
    glm::vec3 p;
    glm::quat q;
    w->getWorldPose(p, q);
    if (!parent) {
      t.setPositionAndRotation(p, q);
      continue;
    }
    if (parent != world.parent) world.take(*parent);
    t.setLocalPosition(world.unscaled ? world.inverseRotation * (p - world.position)
                                      : parent->inverseTransformPoint(p));
    t.setLocalRotation(world.inverseRotation * q);
  }
}

void VehicleController::ApplySurface(const WheelHits& hits) {
  float drag = 0.0f;
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = wheel(static_cast<int>(i));
    if (!w) continue;
    float grip = 1.0f;
    if (const Collider* ground = hits[i].collider)
      if (const auto* surface = ground->gameObject().getComponentInParent<GroundSurface>()) {
        grip = surface->grip;
        drag += 0.25f * surface->drag;
      }
    w->forwardFriction.stiffness = roadForwardStiffness_[i] * grip;
    w->sidewaysFriction.stiffness = roadSidewaysStiffness_[i] * grip;
  }
  if (drag > 0.0f) {
    Rigidbody& body = *m_Rigidbody;
    // Continuous force: speed falls by drag x speed a second, whatever the car's mass.
    body.addForce(-body.velocity() * (drag * body.mass()), ForceMode::Force);
  }
}

void VehicleController::SteerHelper(const WheelHits& hits) {
  // In the air the helper would turn the car's flight; leave it alone.
  for (const WheelHit& hit : hits)
    if (hit.normal == glm::vec3(0.0f)) return;
  const float heading = transform().eulerAngles().y;
  if (std::abs(m_OldRotation - heading) < 10.0f) {
    const float turn = (heading - m_OldRotation) * m_SteerHelper;
    Rigidbody& body = *m_Rigidbody;
    body.setVelocity(quatFromEuler({0.0f, turn, 0.0f}) * body.velocity());
  }
  m_OldRotation = heading;
}

void VehicleController::ApplyDrive(float accel, float footbrake) {
  switch (m_CarDriveType) {
    case CarDriveType::FourWheelDrive:
      for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = wheel(i)) w->motorTorque = accel * (m_CurrentTorque / 4.0f);
      break;
    case CarDriveType::FrontWheelDrive:
      for (int i = 0; i < 2; ++i)
        if (WheelCollider* w = wheel(i)) w->motorTorque = accel * (m_CurrentTorque / 2.0f);
      break;
    case CarDriveType::RearWheelDrive:
      for (int i = 2; i < 4; ++i)
        if (WheelCollider* w = wheel(i)) w->motorTorque = accel * (m_CurrentTorque / 2.0f);
      break;
  }
  const bool rollingForward = CurrentSpeed() > 5.0f &&
                              angleBetween(transform().forward(), m_Rigidbody->velocity()) < 50.0f;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = wheel(i);
    if (!w) continue;
    if (rollingForward) {
      w->brakeTorque = m_BrakeTorque * footbrake;
    } else if (footbrake > 0.0f) {
      w->brakeTorque = 0.0f;
      w->motorTorque = -m_ReverseTorque * footbrake;
    }
  }
}

void VehicleController::CapSpeed(float factor) {
  Rigidbody& body = *m_Rigidbody;
  const glm::vec3 v = body.velocity();
  const float speed = glm::length(v);
  // The cap only ever slows a car: past the engaging speed it is held there.
  const float capFactor = m_SpeedType == SpeedType::MPH ? kMphCapFactor : kKphCapFactor;
  const float rise = speedCapRise();
  if (speed * factor * capFactor > m_Topspeed + rise * capFactor && speed > 0.0f)
    body.setVelocity(v / speed * (m_Topspeed / capFactor + rise));
}

void VehicleController::raiseSpeedCap(float extraSpeed, float seconds) {
  capRise_ = std::max(speedCapRise(), std::max(0.0f, extraSpeed));
  capRiseFrom_ = Time::time();
  capRiseSeconds_ = std::max(seconds, 1e-3f);
}

float VehicleController::speedCapRise() const {
  if (capRise_ <= 0.0f) return 0.0f;
  const double left = 1.0 - (Time::time() - capRiseFrom_) / capRiseSeconds_;
  return left <= 0.0 ? 0.0f : capRise_ * static_cast<float>(std::min(left, 1.0));
}

void VehicleController::CalculateRevs() {
  const float g = 1.0f / static_cast<float>(NoOfGears);
  const float speedFactor = std::abs(CurrentSpeed() / MaxSpeed());
  const float target = inverseLerp(g * static_cast<float>(m_GearNum), g * static_cast<float>(m_GearNum + 1),
                                   speedFactor);
  const float t = std::clamp(Time::deltaTime() * 5.0f, 0.0f, 1.0f);
  m_GearFactor = m_GearFactor + (target - m_GearFactor) * t;

  const float n = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
  const float low = unclampedLerp(0.0f, m_RevRangeBoundary, curveFactor(n));
  const float high = unclampedLerp(m_RevRangeBoundary, 1.0f, n);
  revs_ = unclampedLerp(low, high, m_GearFactor);
}

void VehicleController::GearChanging() {
  const float f = std::abs(CurrentSpeed() / MaxSpeed());
  const float g = 1.0f / static_cast<float>(NoOfGears);
  if (m_GearNum > 0 && f < g * static_cast<float>(m_GearNum)) --m_GearNum;
  if (f > g * static_cast<float>(m_GearNum + 1) && m_GearNum < NoOfGears - 1) ++m_GearNum;
}

void VehicleController::AddDownForce() {
  Rigidbody& body = *m_Rigidbody;
  body.addForce(-transform().up() * m_Downforce * glm::length(body.velocity()), ForceMode::Force);
}

bool VehicleController::AnySkidSoundPlaying() const {
  for (auto& fx : m_WheelEffects)
    if (const WheelEffects* e = fx.get(); e && e->PlayingAudio()) return true;
  return false;
}

void VehicleController::CheckForWheelSpin(const WheelHits& hits) {
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = wheel(i);
    WheelEffects* fx = m_WheelEffects[static_cast<size_t>(i)].get();
    if (!w || !fx) continue;
    const WheelHit& hit = hits[static_cast<size_t>(i)];
    if (std::abs(hit.forwardSlip) >= m_SlipLimit || std::abs(hit.sidewaysSlip) >= m_SlipLimit) {
      if (!AnySkidSoundPlaying()) fx->PlayAudio();
      continue;
    }
    if (fx->PlayingAudio()) fx->StopAudio();
  }
}

void VehicleController::TractionControl(const WheelHits& hits) {
  int first = 0, last = 3;
  if (m_CarDriveType == CarDriveType::FrontWheelDrive) last = 1;
  if (m_CarDriveType == CarDriveType::RearWheelDrive) first = 2;
  for (int i = first; i <= last; ++i) AdjustTorque(hits[static_cast<size_t>(i)].forwardSlip);
}

void VehicleController::AdjustTorque(float forwardSlip) {
  if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0.0f) {
    m_CurrentTorque -= 10.0f * m_TractionControl;
  } else {
    m_CurrentTorque += 10.0f * m_TractionControl;
    if (m_CurrentTorque > m_FullTorqueOverAllWheels) m_CurrentTorque = m_FullTorqueOverAllWheels;
  }
}

}  // namespace bl
