#pragma once
/// RaceFinish: the finish trigger. When any collider enters it, it fires once:
/// my car's driving is switched off (vehicle controller and user-input driver)
/// and it rolls to a stop, the level music makes way for the finish music. The
/// finish music plays whatever the sound and music settings.
///
/// The ground scene puts it just past the finish line under the finish camera,
/// which the end of the race switches on, so it wakes when my car is through.
/// My car's body is built at run time: with `MyCar` unset the creation step
/// takes it from the CarsBodiesChangeScript of `CarsBodiesChangeObject`.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class AudioSource;

class RaceFinish : public Behaviour {
 public:
  Ref<GameObject> MyCar;                   ///< my car's body object
  Ref<GameObject> LevelMusic;              ///< the object playing the level music
  Ref<GameObject> CompleteTrig;            ///< switched off at the finish; may be empty
  Ref<AudioSource> FinishMusic;            ///< played at the finish
  Ref<GameObject> CarsBodiesChangeObject;  ///< where MyCar comes from when unset

  /// True once the trigger fired.
  bool fired() const { return fired_; }

 protected:
  void start() override;
  void onTriggerEnter(const TriggerContact& contact) override;

 private:
  void findMyCar();
  bool fired_ = false;
};

}  // namespace bl
