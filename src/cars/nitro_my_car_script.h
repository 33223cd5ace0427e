#pragma once
/// NitroMyCarScript: my car's nitro panel (on the object "NitroObject"). A grant
/// sets three boosts; each press of the nitro button pushes my car forward with
/// 1,000,000 N for one physics step, with its speed cap raised for a while
/// (cars/nitro_boost.h). Half a second after the last boost the
/// panel and "NitroObject" switch off.
#include "cars/nitro_boost.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace bl {

class NitroMyCarScript : public Behaviour {
 public:
  /// Forward push of one boost, N (continuous-force mode, one physics step).
  static constexpr float kBoostForce = kNitroBoostForce;
  /// Boosts in one grant.
  static constexpr int kBoostsPerGrant = 3;

  Ref<GameObject> nitroNumPanel;  ///< panel showing the boosts left
  Ref<Text> nitroNumText;         ///< boosts left as a decimal number
  Ref<AudioSource> noise1;        ///< first audio source of "NitroObject", if any
  int nitroNumber = 0;            ///< boosts left
  Ref<GameObject> myCarObject;    ///< the car the boosts push

  /// A nitro grant for `carObject`: shows the panel with three boosts (a new
  /// grant replaces what was left).
  void showNitroPanel(GameObject& carObject);
  /// Nitro button: one boost, if any is left.
  void NitroButtonClick();

 protected:
  void start() override;

 private:
  Sequence disappearNitroPanel();
  void showCount();
  WaitSecondsAwaiter waitSecond{0.5f};
  bool created_ = false;
};

}  // namespace bl
