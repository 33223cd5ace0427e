#pragma once
/// LoadLapTime: shows the stored best lap ("MinSave", "SecSave", keys::TenthsSave) as
/// "1:", "5.", "3"; with no best lap stored that reads "0:", "0.", "0".
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class LoadLapTime : public Behaviour {
 public:
  Ref<GameObject> MinTv;   ///< minutes label
  Ref<GameObject> SecTv;   ///< seconds label
  Ref<GameObject> TenthsTv;  ///< tenths label
  /// Shown only when a lap of the race just run set the best lap ("New best lap!").
  Ref<GameObject> newBestBadge;
  int min = 0;  ///< minutes read
  int sec = 0;  ///< seconds read

 protected:
  void start() override;
};

}  // namespace bl
