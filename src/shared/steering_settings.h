#pragma once
/// The steering settings the game keeps beyond the two sound switches: how my
/// car is steered (tilt or the on-screen left/right buttons) and how strongly a
/// tilt turns it. Read by the user-input driver at every physics step and by
/// the race HUD when it builds the steering buttons.
namespace bl::steering {

/// Tilt sensitivity in percent: 100 is the tilt as read. Stored under
/// keys::TiltSensitivity; absent (0) reads as the default.
inline constexpr int kDefaultSensitivity = 100;
inline constexpr int kMinSensitivity = 50;
inline constexpr int kMaxSensitivity = 200;
inline constexpr int kSensitivityStep = 10;

/// The stored sensitivity, clamped to the range (absent: the default).
int sensitivityPercent();
/// Stores a sensitivity (clamped); returns what was stored.
int setSensitivityPercent(int percent);
/// The factor a tilt reading is multiplied by (1.0 at the default).
float sensitivityFactor();

/// True when the player steers with the on-screen buttons instead of tilting.
bool useButtons();
void setUseButtons(bool buttons);

/// The on-screen steering buttons held now: -1 left, 0 none or both, +1 right.
/// Class-wide like the input itself; the race HUD's buttons write it.
void setButtonSteer(float steer);
float buttonSteer();
/// What my car steers with: the tilt reading times the sensitivity factor, plus
/// the held steering button, held to -1..1.
float steerInput(float tiltX, float factor);

}  // namespace bl::steering
