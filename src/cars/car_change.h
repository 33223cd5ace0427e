#pragma once
/// CarChange: shows the body of the colour held in CarGlobal::CarType.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class CarChange : public Behaviour {
 public:
  Ref<GameObject> RedBody;    ///< shown for CarType 1
  Ref<GameObject> BlueBody;   ///< shown for CarType 2
  Ref<GameObject> GreyBody;   ///< shown for any other CarType
  Ref<GameObject> GreenBody;  ///< shown for CarType 3
  int GlobalCarImport = 0;    ///< CarGlobal::CarType as read at creation

 protected:
  void start() override;
};

}  // namespace bl
