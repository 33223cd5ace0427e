#pragma once
/// NitroKeys: the nitro button from the keyboard and a gamepad, button "Nitro"
/// (N, pad right shoulder): each press spends one boost, as a tap on the
/// on-screen nitro button does. It sits on an object that stays active for the
/// race, since "NitroObject" is switched off between grants; a press with no
/// nitro shown, or while the race is paused, does nothing.
#include "cars/nitro_my_car_script.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class NitroKeys : public Behaviour {
 public:
  Ref<NitroMyCarScript> nitro;  ///< my car's nitro panel

 protected:
  void update() override;
};

}  // namespace bl
