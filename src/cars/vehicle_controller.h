#pragma once
/// VehicleController: turns a driver's four inputs into steering, motor and brake
/// torques on a car's four physics wheels.
///
/// Each physics step the active driver (user-input driver, AI driver, brake
/// buttons) calls Move(). The controller has no step of its own: all of its state
/// changes inside Move(). Switching it off only holds back its creation step; Move
/// still acts on a controller that is off, once that step has run. A Move before
/// the creation step is ignored (the car has not been released yet).
///
/// Units: speeds in m/s unless named "figure" (CurrentSpeed() = m/s x 20.236937),
/// angles in degrees, torques in N·m, m_Topspeed in the unit of m_SpeedType.
#include <array>
#include <glm/glm.hpp>

#include "cars/wheel_effects.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehiclekit/car_drive.h"

namespace bl {

/// Which wheels the engine drives.
enum class CarDriveType { FrontWheelDrive = 0, RearWheelDrive = 1, FourWheelDrive = 2 };
/// Unit of m_Topspeed.
enum class SpeedType { MPH = 0, KPH = 1 };

class VehicleController : public CarDrive {
 public:
  /// CurrentSpeed() figure per m/s of body speed.
  static constexpr float kSpeedFigure = 20.236937f;
  /// Body speed (m/s) times this, compared with m_Topspeed in MPH mode.
  static constexpr float kMphCapFactor = 6.236936f;
  /// Body speed (m/s) times this, compared with m_Topspeed in KPH mode.
  static constexpr float kKphCapFactor = 9.6f;
  /// Number of gears of the rev model.
  static inline int NoOfGears = 5;

  // ---- settings (per car template)
  CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;  ///< driven wheels
  std::array<Ref<WheelCollider>, 4> m_WheelColliders;          ///< 0, 1 front (steered); 2, 3 rear
  std::array<Ref<GameObject>, 4> m_WheelMeshes;                ///< visible wheels, same order
  std::array<Ref<WheelEffects>, 4> m_WheelEffects;             ///< skid sounds, same order
  glm::vec3 m_CentreOfMassOffset{0.0f, 0.0f, 0.0f};            ///< body space, metres
  float m_MaximumSteerAngle = 25.0f;                           ///< degrees at full steering
  float m_SteerHelper = 0.644f;               ///< 0..1: how much the velocity follows the heading
  float m_TractionControl = 1.0f;             ///< 0..1: torque cut when the driven wheels spin
  float m_FullTorqueOverAllWheels = 2500.0f;  ///< N·m shared by the driven wheels
  float m_ReverseTorque = 500.0f;             ///< N·m per wheel at full reverse
  float m_MaxHandbrakeTorque = 1e8f;          ///< N·m; the largest finite float after creation
  float m_Downforce = 100.0f;                 ///< N per m/s of speed, along the body's down
  SpeedType m_SpeedType = SpeedType::MPH;
  float m_Topspeed = 200.0f;        ///< in m_SpeedType units (see the cap in Move)
  float m_RevRangeBoundary = 1.0f;  ///< 0..1: shape of the rev curve
  float m_SlipLimit = 0.3f;         ///< slip at which skids sound and torque is cut
  float m_BrakeTorque = 20000.0f;   ///< N·m per wheel at full foot brake

  /// Drives one physics step: steering -1..1 (negative left), accel 0..1,
  /// footbrake -1..0 (brakes when moving forward, reverses when slow), handbrake
  /// 0..1 (any value above 0 locks the rear wheels). Inputs are clamped.
  void Move(float steering, float accel, float footbrake, float handbrake) override;

  float CurrentSpeed() const override;
  float MaxSpeed() const override { return m_Topspeed; }
  float Revs() const override { return revs_; }
  float AccelInput() const override { return accelInput_; }
  /// Last limited foot-brake strength 0..1.
  float BrakeInput() const { return brakeInput_; }
  /// Steer angle of the front wheels, degrees.
  float CurrentSteerAngle() const { return m_SteerAngle; }
  /// Gear 0..NoOfGears-1 of the rev model.
  int CurrentGear() const { return m_GearNum; }
  /// Torque currently available to the driven wheels, N·m.
  float CurrentTorque() const { return m_CurrentTorque; }
  /// Heading (degrees) remembered by the last steering help.
  float OldRotation() const { return m_OldRotation; }
  /// Lets the car run above its cap for a while (a nitro boost): the cap rises
  /// by `extraSpeed` m/s at once (or keeps what an earlier rise has left, if more) and
  /// settles back to m_Topspeed linearly over `seconds` of game time.
  void raiseSpeedCap(float extraSpeed, float seconds);
  /// What the cap stands above its normal value now, m/s.
  float speedCapRise() const;
  /// True once the creation step has run (the car was released).
  bool ready() const { return m_Rigidbody.alive(); }

 protected:
  void start() override;

 private:
  /// Puts each visible wheel at its physics wheel's pose (visual only).
  void PlaceWheelMeshes();
  using WheelHits = std::array<WheelHit, 4>;
  void SteerHelper(const WheelHits& hits);
  void ApplyDrive(float accel, float footbrake);
  void CapSpeed(float factor);
  void CalculateRevs();
  void GearChanging();
  void AddDownForce();
  void CheckForWheelSpin(const WheelHits& hits);
  void TractionControl(const WheelHits& hits);
  void AdjustTorque(float forwardSlip);
  /// Off-road going (GroundSurface under a wheel): less tyre grip, rolling drag.
  void ApplySurface(const WheelHits& hits);
  bool AnySkidSoundPlaying() const;
  WheelCollider* wheel(int i) const { return m_WheelColliders[static_cast<size_t>(i)].get(); }

  float m_SteerAngle = 0.0f;
  int m_GearNum = 0;
  float m_GearFactor = 0.0f;
  float m_OldRotation = 0.0f;
  float m_CurrentTorque = 0.0f;
  Ref<Rigidbody> m_Rigidbody;
  float accelInput_ = 0.0f;
  float brakeInput_ = 0.0f;
  float revs_ = 0.0f;
  // Tyre stiffness of each wheel as the template set it (the road's grip).
  std::array<float, 4> roadForwardStiffness_{1.0f, 1.0f, 1.0f, 1.0f};
  std::array<float, 4> roadSidewaysStiffness_{1.0f, 1.0f, 1.0f, 1.0f};
  float capRise_ = 0.0f;         // m/s at capRiseFrom_
  double capRiseFrom_ = 0.0;     // game time
  float capRiseSeconds_ = 0.0f;  // to settle back
};

}  // namespace bl
