#pragma once
/// Countdown: the start of every race. Shows "3", "2", "1", "Go!" and releases
/// the cars one second after "Go!".
///
/// Timeline from its creation (scaled game time, so a pause holds it):
///   0.5 s my car's body builder is activated, "3"; 1.5 s "2"; 2.5 s "1";
///   3.5 s "Go!" and the start camera goes off; 4.5 s the label hides, the
///   finish cube and the car-activation object become active, music and the
///   start sound play.
/// It must not sit on CountDownObject: hiding the label would end its sequence.
#include "platform/core/behaviour.h"
#include "shared/race_switches.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class AudioSource;

class Countdown : public Behaviour {
 public:
  Ref<GameObject> CountDownObject;        ///< the label; carries a Text
  Ref<AudioSource> GetReady;              ///< tick with each text
  Ref<AudioSource> GoAudio;               ///< start sound at the release
  Ref<AudioSource> LevelMusic;            ///< the race's music
  Ref<GameObject> CarBodiesChangeObject;  ///< carries my car's body builder
  Ref<GameObject> CarActiveManager;       ///< carries CarControlActive; inactive at start
  Ref<GameObject> firstCamera;            ///< frames the start during the countdown
  Ref<GameObject> lastCube;               ///< the finish cube; inactive at start

  /// Sound effects on for this race (stored "isSoundOn" == 0). Every sound of a
  /// race asks this before playing. The field lives in shared/race_switches.h,
  /// which cars/ reads too.
  static inline bool& isSoundOn = RaceSwitches::isSoundOn;

  /// Music on for this race (stored "isMusicOn" == 0).
  bool musicOn() const { return isMusicOn; }

 protected:
  void start() override;

 private:
  Sequence CountStart();
  /// Hides the label, sets its text, ticks and shows it again.
  void showCount(const char* text);

  bool isMusicOn = false;
};

}  // namespace bl
