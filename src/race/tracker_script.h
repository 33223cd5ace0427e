#pragma once
/// TrackerScript: a marker that walks along ten marks. Each passage of an object
/// tagged "Dreamcar01Track" through its trigger moves it to the next mark (after
/// the last comes the first); its own box collider is off for 1 s after a
/// passage, so one passage advances it once.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class TrackerScript : public Behaviour {
 public:
  Ref<GameObject> TheMarker;           ///< moved onto the current mark every frame
  std::vector<Ref<GameObject>> Marks;  ///< at least ten marks, in order
  int MarkTracker = 0;                 ///< index of the current mark

  void onTriggerEnter(const TriggerContact& contact) override;

 protected:
  void update() override;

 private:
  Sequence advanceMark();
  double restUntil_ = -1.0;  // game time until which a passage is still going on
};

}  // namespace bl
