#pragma once
// The touch-only tournament script: the player's fingers and the phone's tilt
// alone (no key, no autopilot). Menus are taps; on the grounds my car is
// steered by a hand-written tilt (a wobbling hand) or, after the settings are
// switched to the steering buttons by taps, by those buttons held for timed
// spans; fingers go down together on the brake and the fire button, on a
// steering button and the nitro button. The steering knows nothing of the
// track: where it meets a wall, the stuck recovery sets the car back on the
// road, so every race ends, slowly.
#include <string>

namespace bl::test {

/// How many seconds of scripted driving each race gets; then the hands rest
/// (level, nothing held) until the finish.
inline constexpr int kTouchDrivingSeconds = 300;

/// Tilt steering: a wobble left and right, and every few seconds the brake and
/// (when a weapon shows it) the fire button held together by two fingers.
inline std::string tiltDriving(int seconds) {
  std::string s = "wait 4.5\n";  // the countdown
  for (int t = 0; t < seconds; t += 8) {
    s += "tilt 0.2\nwait 2\ntilt -0.2\nwait 2\ntilt 0.1\nwait 2\n";
    s += "touch-if-shown BrakeButton\ntouch-if-shown FireButton\nwait 0.5\nlift BrakeButton\nwait 1.5\n"
         "lift FireButton\n";
  }
  return s + "tilt 0\n";
}

/// Button steering: short flicks of each steering button in turn, the nitro
/// button tapped by a second finger during a flick to the left, the fire
/// button held by a second finger from a flick to the right.
inline std::string buttonDriving(int seconds) {
  std::string s = "tilt 0\nwait 4.5\n";
  for (double t = 0; t < seconds; t += 3.7) {
    s += "touch-if-shown SteerLeftButton\ntouch-if-shown NitroButton\nwait 0.2\nlift NitroButton\n"
         "lift SteerLeftButton\nwait 1.5\n";
    s += "touch-if-shown SteerRightButton\ntouch-if-shown FireButton\nwait 0.2\nlift SteerRightButton\n"
         "wait 1.3\nlift FireButton\nwait 0.5\n";
  }
  return s;
}

/// The end of a race as a finger sees it: the end-of-race ad closed by its ×,
/// then the finish screen's main button.
inline std::string finishByTouch(const char* nextButton) {
  return std::string("wait-scene FinishScene 120\nclick HouseAdClose\nexpect-contains Title You finished\nclick ") +
         nextButton + "\n";
}

/// The whole tournament: Winter and Autumn by tilt, then the settings switched
/// to the steering buttons, and Spring and Summer by buttons, to the
/// tournament's result.
inline std::string touchTournamentScript(int drivingSeconds = kTouchDrivingSeconds) {
  std::string s = "click New Tournament\nwait-scene ChooseCarScene\nclick StartButton\nwait-scene WinterScene\n";
  s += tiltDriving(drivingSeconds) + finishByTouch("NextLevelBtn");
  s += "wait-scene AutumnScene\n" + tiltDriving(drivingSeconds) + finishByTouch("MainMenuBtn");
  s += "wait-scene MainMenuScene\nclick Settings\nwait-scene SettingsScene\nclick Buttons\nclick BackButton\n"
       "wait-scene MainMenuScene\nclick Resume Tournament\n";
  s += "wait-scene SpringScene\n" + buttonDriving(drivingSeconds) + finishByTouch("NextLevelBtn");
  s += "wait-scene SummerScene\n" + buttonDriving(drivingSeconds) + finishByTouch("NextLevelBtn");
  return s + "wait-scene TournamentResultScene\nexpect-contains Title Tournament\nquit\n";
}

}  // namespace bl::test
