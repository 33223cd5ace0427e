#pragma once
/// Switching off parts of a race car's body object (the root of a car). Every
/// part is optional: a body without it is left as it is.
namespace bl {

class GameObject;

/// Switches off the vehicle controller (the car's CarDrive).
void disableVehicleController(GameObject& car);
/// Switches off the stuck detection (checkIfCarIsMovingScript).
void disableStuckDetection(GameObject& car);
/// Switches off the AI driver and its waypoint-progress tracker.
void disableAiDriving(GameObject& car);
/// Switches off the user-input driver of my car.
void disableUserInput(GameObject& car);
/// Sets the drag of the car's rigid body (1/s).
void setCarDrag(GameObject& car, float drag);

/// The drag that lets a finished car roll out and stop, 1/s.
inline constexpr float kFinishedCarDrag = 1.5f;

}  // namespace bl
