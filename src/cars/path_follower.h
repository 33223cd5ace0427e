#pragma once
/// PathFollower: carries its object along a smooth path with a speed that rises
/// over time (1 unit/s for 6 s, then steps up to 34 units/s), lifted 0.8 units
/// above the path and offset sideways by marginFromCenter.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/pathkit/path_creator.h"

namespace bl {

class PathFollower : public Behaviour {
 public:
  ~PathFollower() override;

  Ref<PathCreator> pathCreator;  ///< the path; none: the object stands still
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;  ///< past the end
  float speed = 1.0f;              ///< units per second; reset to 1 at creation
  float distanceTravelled = 0.0f;  ///< metres along the path
  float marginFromCenter = 0.0f;   ///< units: x shifts by -margin, z by +margin
  float _timer = 0.0f;             ///< seconds since creation
  float _duration = 6.0f;          ///< seconds: time of the next speed increase

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void OnPathChanged();
  int listenerId_ = 0;
  Ref<PathCreator> listenedPath_;
};

}  // namespace bl
